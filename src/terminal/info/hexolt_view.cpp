#include "terminal/info/hexolt_view.h"

#include "libs/skin/colors.h"
#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QTimer>

#include <numeric>

namespace {

constexpr int kQuoteRefreshSeconds = 600;
// The bounds of the ranges on either side of no change, in per cent.
constexpr float kSteps[] = {1, 3, 5, 7, 9};
constexpr float kTiny = 0.00001f;
constexpr int kMargin = 12;
// Below this height the margins shrink and the axis caption joins the stock's line, to leave the bars room.
constexpr int kRoomyHeight = 300;
constexpr int kSmallMargin = 4;

using enum tag_OP_Scheme_Color::Entry;

std::optional<tag_OP_Scheme_Color> g_hexoltColors;

QColor RangeColor(int range)
{
    return HexoltColor(range == kUnchangedRange ? UNCHANGED : range < kUnchangedRange ? DOWN_BAR : UP);
}

QColor ChangeColor(float change)
{
    return HexoltColor(change > kTiny ? UP : change < -kTiny ? DOWN_TEXT : UNCHANGED);
}

} // namespace

void HEXOLT_Scheme(tag_OP_Scheme_Color colors, tag_OP_Scheme_Font, tag_OP_Scheme_Menu)
{
    g_hexoltColors = colors;
    for (CTerminalView* view : g_viewRegistry.Views())
        if (auto* hexolt = qobject_cast<CHexoltView*>(view))
            hexolt->update();
}

QColor HexoltColor(tag_OP_Scheme_Color::Entry entry)
{
    // What the terminal would hand over, entry by entry.
    static constexpr std::pair<tag_OP_Scheme_Color::Entry, ColorSlot> kSlots[] = {
        {BACKGROUND, ColorSlot::Background},
        {CHART_TEXT, ColorSlot::ChartText},
        {AXIS, ColorSlot::Axis},
        {UP, ColorSlot::Up},
        {DOWN_BAR, ColorSlot::DownBar},
        {DOWN_TEXT, ColorSlot::DownText},
        {UNCHANGED, ColorSlot::Unchanged},
        {TITLE, ColorSlot::Title},
    };
    if (g_hexoltColors)
        return FromColorRef(g_hexoltColors->colors[entry]);
    const auto* slot = std::ranges::find(kSlots, entry, &std::pair<tag_OP_Scheme_Color::Entry, ColorSlot>::first);
    return slot != std::end(kSlots) ? SchemeColor(slot->second) : SchemeColor(ColorSlot::ChartText);
}

int change_distribution::Rising() const
{
    return std::accumulate(counts.begin() + kUnchangedRange + 1, counts.end(), 0);
}

int change_distribution::Falling() const
{
    return std::accumulate(counts.begin(), counts.begin() + kUnchangedRange, 0);
}

int ChangeRangeOf(float percent)
{
    const float magnitude = std::abs(percent);
    if (magnitude < kTiny)
        return kUnchangedRange;
    // Steps away from no change; a bound belongs to the range nearer to it.
    int away = 0;
    while (away < int(std::size(kSteps)) && magnitude > kSteps[away] + kTiny)
        ++away;
    return percent < 0 ? kUnchangedRange - 1 - away : kUnchangedRange + 1 + away;
}

QString ChangeRangeLabel(int range)
{
    static const char* const kLabels[kChangeRangeCount] = {"<-9", "-9~-7", "-7~-5", "-5~-3", "-3~-1", "-1~0", "0",
                                                           "0~1", "1~3",   "3~5",   "5~7",   "7~9",   ">9"};
    return range >= 0 && range < kChangeRangeCount ? kLabels[range] : QString();
}

std::optional<float> TodaysChange(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return std::nullopt;
    const quote_snapshot quote = g_stockTable->GetQuote(record);
    if (quote.prevClose < 0.0001f || quote.last < 0.0001f)
        return std::nullopt;
    return (quote.last - quote.prevClose) / quote.prevClose * 100;
}

change_distribution CountChanges(const StockList& stocks)
{
    change_distribution distribution;
    for (const StockIndex stock : stocks) {
        if (const std::optional<float> change = TodaysChange(stock))
            ++distribution.counts[size_t(ChangeRangeOf(*change))];
        else
            ++distribution.suspended;
    }
    return distribution;
}

CHexoltView::CHexoltView() : m_timer(new QTimer(this))
{
    setWindowTitle("高级行情功能");
    setFocusPolicy(Qt::StrongFocus);
    connect(m_timer, &QTimer::timeout, this, [this] {
        StartQuoteRefreshIfDue(kQuoteRefreshSeconds);
        Recount();
    });
    Recount();
}

bool CHexoltView::ShowStock(StockIndex stock)
{
    if (!g_stockTable->GetRecord(stock))
        return false;
    m_stock = stock;
    update();
    return true;
}

void CHexoltView::OnActivateView(bool active)
{
    if (!active) {
        m_timer->stop();
        return;
    }
    SetToolbarSet(ToolbarSet::Plain);
    m_timer->start(std::max(1, g_settings.hqRefreshTime) * 1000);
    Recount();
    setFocus();
}

MsgResult CHexoltView::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_EXEC_FUNCTION)
        return 0;
    return ShowFunc(int(wParam));
}

bool CHexoltView::ShowFunc(int function)
{
    if (function != kDistributionFunction)
        return false;
    m_function = function;
    Recount();
    return true;
}

void CHexoltView::Recount()
{
    m_distribution = CountChanges(GetCategoryStocks(kCategoryAShares));
    update();
}

QString CHexoltView::StockLine() const
{
    const stock_code_record* record = g_stockTable->GetRecord(m_stock);
    if (!record)
        return {};
    const std::optional<float> change = TodaysChange(m_stock);
    if (!change)
        return QString("%1 %2  未成交").arg(record->Code(), record->Name());
    const int range = ChangeRangeOf(*change);
    return QString("%1 %2  %3  %4%5%  在 %6% 的 %7 家之中")
        .arg(record->Code(), record->Name(),
             FormatNumber(g_stockTable->GetQuote(record).last, GetPriceDecimals(record)), *change > 0 ? "+" : "",
             QString::number(*change, 'f', 2), ChangeRangeLabel(range))
        .arg(m_distribution.counts[size_t(range)]);
}

void CHexoltView::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    canvas.FillSolid(rect(), HexoltColor(BACKGROUND));
    const QColor text = HexoltColor(CHART_TEXT);

    const bool roomy = height() >= kRoomyHeight;
    const int margin = roomy ? kMargin : kSmallMargin;
    canvas.SelectFont(KitFont::Title);
    const int titleHeight = canvas.Font().Height();
    canvas.PrintText(margin, margin, HexoltColor(TITLE), "分布图");
    const int summaryX = margin + canvas.Font().Width(QString("分布图")) + 2 * kMargin;
    canvas.SelectFont(KitFont::Report);
    const int line = canvas.Font().Height();
    const int summaryY = margin + (titleHeight - line) / 2;
    int x = summaryX;
    const std::pair<QString, QColor> parts[] = {
        {Format("上涨 %d", m_distribution.Rising()), HexoltColor(UP)},
        {Format("平盘 %d", m_distribution.counts[kUnchangedRange]), HexoltColor(UNCHANGED)},
        {Format("下跌 %d", m_distribution.Falling()), HexoltColor(DOWN_BAR)},
        {Format("未成交 %d", m_distribution.suspended), text},
    };
    for (const auto& [part, color] : parts)
        x += canvas.PrintText(x, summaryY, color, part).width() + 2 * kMargin;

    // The bars stand on a base line above their labels and the stock's line.
    // Roomy, the axis caption and the stock's line have lines of their own; else they share one.
    const QString stockLine = StockLine();
    const int top = margin + titleHeight + line * (roomy ? 2 : 1) + 2;
    const int linesBelow = roomy ? (stockLine.isEmpty() ? 2 : 4) : 2;
    const int bottom = height() - margin - line * linesBelow - (roomy ? 0 : 6);
    const int left = kMargin * 2;
    const int slot = std::max(1, (width() - left - kMargin * 2) / kChangeRangeCount);
    if (bottom - top < line)
        return;
    const int most = std::max(1, *std::ranges::max_element(m_distribution.counts));
    const std::optional<float> marked = TodaysChange(m_stock);
    const int markedRange = marked ? ChangeRangeOf(*marked) : -1;
    for (int range = 0; range < kChangeRangeCount; ++range) {
        const int count = m_distribution.counts[size_t(range)];
        const int barLeft = left + range * slot + slot / 6;
        const int barRight = left + (range + 1) * slot - slot / 6;
        const int barTop = bottom - (bottom - top) * count / most;
        if (count > 0)
            canvas.FillBar(barLeft, barTop, barRight, bottom, RangeColor(range));
        const QString number = QString::number(count);
        canvas.PrintText((barLeft + barRight - canvas.Font().Width(number)) / 2, barTop - line - 2, text, number);
        const QString label = ChangeRangeLabel(range);
        canvas.PrintText((barLeft + barRight - canvas.Font().Width(label)) / 2, bottom + 4, text, label);
        if (range == markedRange)
            canvas.DrawRectEx(RectOf(barLeft - 3, top - line - 4, barRight + 4, bottom + line + 6),
                              Pen{HexoltColor(TITLE)});
    }
    canvas.DrawLineEx(left, bottom, left + kChangeRangeCount * slot, bottom, Pen{HexoltColor(AXIS)});
    const QString caption = "涨跌幅(%)";
    canvas.PrintText(left, bottom + line + (roomy ? 8 : 4), text, caption);
    if (!stockLine.isEmpty())
        canvas.PrintText(roomy ? left : left + canvas.Font().Width(caption) + 2 * kMargin,
                         roomy ? bottom + line * 3 : bottom + line + 4, marked ? ChangeColor(*marked) : text,
                         stockLine);
}

void ShowAdvancedQuotes(int function)
{
    StartQuoteRefreshIfDue(kQuoteRefreshSeconds);
    if (CTerminalView* view = ShowViewByType(kHexoltView))
        SendMsg(view, UM_EXEC_FUNCTION, function);
}
