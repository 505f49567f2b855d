#include "terminal/app/status/status_pane.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

namespace {

constexpr int kGap = 7;

} // namespace

const CellFont& StatusFont()
{
    return g_drawKit.GetFont("宋体", g_settings.bigStatusBar ? 18 : 15);
}

int StatusRowHeight()
{
    return StatusFont().Height() + 8;
}

int WidthOfLine(const ColoredLine& line)
{
    int width = kGap;
    for (const ColoredWord& word : line)
        width += StatusFont().Width(word.text) + kGap;
    return width;
}

ColoredLine FitLine(const ColoredLine& line, int width)
{
    ColoredLine fitted = line;
    for (auto word = fitted.rbegin(); word != fitted.rend() && WidthOfLine(fitted) > width; ++word) {
        if (!word->compact.isEmpty())
            word->text = word->compact;
    }
    while (fitted.size() > 1 && WidthOfLine(fitted) > width)
        fitted.pop_back();
    return fitted;
}

void PaintLine(Canvas& canvas, int left, int right, const ColoredLine& line)
{
    const CellFont& font = StatusFont();
    const int top = (StatusRowHeight() - font.Height() + 1) / 2;
    canvas.SelectFont(font);
    const ColoredLine fitted = FitLine(line, right - left);
    // A single word that is too long still shows its beginning: a notice, say.
    for (int x = left + kGap; const ColoredWord& word : fitted)
        x += canvas.PrintText(x, top, word.color, font.Elided(word.text, right - x)).width() + kGap;
}

ColoredLine DescribeQuote(const QString& caption, const stock_code_record* record)
{
    const quote_snapshot quote = g_stockTable->GetQuote(record);
    const ColoredWord title{caption, SchemeColor(ColorSlot::ChartText)};
    if (quote.last < kMinPrice || quote.prevClose < kMinPrice)
        return {title, {"--", SchemeColor(ColorSlot::Unchanged)}};
    const QColor color = PriceColor(quote.last, quote.prevClose);
    return {title,
            {FormatNumber(quote.last, GetPriceDecimals(record)).trimmed(), color},
            {Format("%+.2f%%", (quote.last / quote.prevClose - 1) * 100), color,
             Format("%+.2f", (quote.last / quote.prevClose - 1) * 100)}};
}

ColoredWord AmountWord(float amount)
{
    const QString full = FormatAmountShort(amount).trimmed();
    const bool inYi = full.endsWith("亿");
    const double units = amount / (inYi ? 1e8 : 1e4);
    const QString compact = amount >= 1e4 ? Format("%.0f%s", units, inYi ? "亿" : "万") : QString();
    return {full, SchemeColor(ColorSlot::Volume), compact == full ? QString() : compact};
}

CStatusPane::CStatusPane(const QString& name)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

void CStatusPane::SetLine(ColoredLine line)
{
    m_line = std::move(line);
    QStringList words;
    for (const ColoredWord& word : m_line)
        words.push_back(word.text);
    setText(words.join(' ').remove('&'));
    // It gives room back only in large steps, so that a changing price does not shake its neighbours.
    if (const int wanted = WidthOfLine(m_line) + 1; wanted > m_width || wanted < m_width - 2 * StatusRowHeight())
        m_width = wanted;
    updateGeometry();
    update();
}

void CStatusPane::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    PaintLine(canvas, 0, width(), m_line);
    if (x() > 0)
        canvas.DrawLine(0, 0, 0, height());
}
