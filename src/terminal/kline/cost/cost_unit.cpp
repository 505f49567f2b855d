#include "terminal/kline/cost/cost_unit.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/securities/market_statistics.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/kline/cost/cost_settings_dialog.h"

#include <QMouseEvent>

#include <numeric>

namespace {

constexpr const char* kButtonArt[] = {"cost_plain", "cost_far", "cost_near", "cost_settings"};
constexpr int kSettingsButton = 3;

constexpr QRgb kFarColors[kMaxCostSeries] = {0xFF0000, 0xFF8080, 0xFF0080, 0xFF8000, 0xFFFF80, 0xFFFF00};
constexpr QRgb kNearColors[kMaxCostSeries] = {0x000080, 0x0028A0, 0x5050FF, 0x7878FF, 0xA0A0FF, 0x7850FF};

constexpr int kFigureRows = 6;
constexpr int kProfitRow = 1;
constexpr char kProfitCaption[] = "获利比例:";
constexpr int kMargin = 4;

// The last one chosen. A new unit starts with it.
CCbUnit::Mode g_costMode = CCbUnit::Mode::Far;

QColor SeriesColor(CCbUnit::Mode mode, size_t position)
{
    return mode == CCbUnit::Mode::Far ? kFarColors[position] : kNearColors[position];
}

// For an index, that of its whole market.
std::vector<float> TradableCapital(const stock_code_record* record, const std::vector<int>& dates)
{
    if (IsIndexRecord(record))
        return std::vector(dates.size(), CalcMarketStatistics(record->market).floatingShares);
    std::vector<float> capital;
    for (const ShareCapital& shares : g_stockInfo.GetCapitalSeries(record, dates))
        capital.push_back(shares.tradable);
    capital.resize(dates.size());
    return capital;
}

} // namespace

CCbUnit::CCbUnit(const new_unit_info& info) : CUnit(info), m_mode(g_costMode) {}

MsgResult CCbUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_KLINE_DATA_READY:
    case UM_KLINE_CURSOR_MOVED: TakeFeed(); return 1;
    case UM_KLINE_NO_DATA: Forget(); return 1;
    default: return CUnit::ProcessMsg(message, wParam, lParam);
    }
}

// The chart may have been there before this unit.
void CCbUnit::RequestData()
{
    if (Record() && g_klineFeed.security == Record()->Id())
        TakeFeed();
    else
        Forget();
}

void CCbUnit::TakeFeed()
{
    const kline_feed old = std::exchange(m_feed, g_klineFeed);
    const int paneHeight = m_feed.lowestY - m_feed.highestY;
    const stock_code_record* record = g_stockTable->FindRecord(m_feed.security.code, m_feed.security.market);
    if (!record || !m_feed.bars || m_feed.bar >= std::ssize(*m_feed.bars) || paneHeight <= 0)
        return Forget();

    const auto scaleOf = [](const kline_feed& feed) {
        return std::tuple(feed.bars, feed.lowestY, feed.highestY, feed.lowestPrice, feed.highestPrice);
    };
    if (m_model && scaleOf(old) == scaleOf(m_feed) && old.bar == m_feed.bar)
        return update();
    const CostBuckets buckets(std::ranges::max(*m_feed.bars, {}, &kline_bar::high).high, paneHeight);
    if (!m_model || m_model->Bars() != m_feed.bars || m_model->Buckets() != buckets) {
        m_dates = DatesOfBars(*m_feed.bars, m_feed.period);
        m_model.emplace(m_feed.bars, TradableCapital(record, m_dates), buckets, m_settings);
    }
    Compute();
}

void CCbUnit::Forget()
{
    m_model.reset();
    Invalidate();
}

void CCbUnit::Compute()
{
    m_series.clear();
    if (m_model) {
        m_profile = m_model->ProfileAt(m_feed.bar);
        if (m_mode != Mode::Plain)
            m_series = m_model->SeriesAt(m_feed.bar, m_profile, m_mode == Mode::Far ? COST_FAR : COST_NEAR);
    }
    Invalidate();
}

void CCbUnit::ChangeSettings()
{
    CCbSetDlg dialog(window());
    const QPointer<CCbUnit> self(this);
    if (!dialog.exec() || !self)
        return;
    m_settings = dialog.Settings();
    Forget();
    RequestData();
}

void CCbUnit::mousePressEvent(QMouseEvent* event)
{
    for (int button = 0; event->button() == Qt::LeftButton && button <= kSettingsButton; ++button) {
        if (!ButtonRect(button).contains(event->pos()))
            continue;
        if (button == kSettingsButton)
            return ChangeSettings();
        g_costMode = m_mode = Mode(button);
        return Compute();
    }
    event->ignore();
}

QRect CCbUnit::ButtonRect(int button) const
{
    constexpr int kSize = 16, kPitch = 20;
    return {width() - (kSettingsButton + 1 - button) * kPitch - kMargin, 3, kSize, kSize};
}

QStringList CCbUnit::Figures() const
{
    if (!m_model)
        return {};
    const int date = m_dates[m_feed.bar];
    const float close = (*m_feed.bars)[m_feed.bar].close;
    // Without a crosshair there is only the close to ask about.
    const bool hasCrosshair = m_feed.crosshairY >= m_feed.highestY && m_feed.crosshairY <= m_feed.lowestY;
    const float price = hasCrosshair && m_feed.crosshairY != m_feed.closeY ? m_feed.crosshairPrice : close;
    const CostRange most = m_profile.RangeOf(0.9), core = m_profile.RangeOf(0.7);
    return {Format("成本分布,日期: %04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100),
            kProfitCaption + Format("%3.1f%%", m_profile.ProfitAt(close) * 100),
            Format("%.2f处获利盘:%.2f%%", price, m_profile.ProfitAt(price) * 100),
            Format("平均成本:  %.2f元", m_profile.AverageCost()),
            Format("90%%成本%.2f-%.2f集中%.1f%%", most.low, most.high, most.concentration),
            Format("70%%成本%.2f-%.2f集中%.1f%%", core.low, core.high, core.concentration)};
}

void CCbUnit::Draw(Canvas& canvas)
{
    canvas.DrawLine(0, 0, 0, height());
    if (!m_model)
        return;
    if (m_feed.bar > 0) {
        DrawDistribution(canvas);
        DrawLegend(canvas);
    }
    canvas.SelectFont(KitFont::Chart);
    // In a narrow panel the code gives way to the buttons.
    const int codeRoom = ButtonRect(0).left() - 2 * kMargin;
    canvas.PrintText(kMargin, 2, SchemeColor(ColorSlot::Title), canvas.Font().Elided(m_feed.security.code, codeRoom));
    for (int button = 0; button <= kSettingsButton; ++button)
        canvas.DrawArt(ButtonRect(button), Format(":/terminal/controls/%s.svg", kButtonArt[button]));
    canvas.DrawRectEx(ButtonRect(int(m_mode)).adjusted(-2, -2, 2, 2), {SchemeColor(ColorSlot::Up)});
}

// What follows the mouse even while it stays on one bar.
void CCbUnit::DrawOverlay(Canvas& canvas)
{
    if (!m_model || m_feed.bar == 0)
        return;
    if (const int crossY = m_feed.crosshairY - y(); m_mode == Mode::Plain && crossY < FiguresTop())
        canvas.DrawLineEx(1, crossY, width(), crossY, {SchemeColor(ColorSlot::Unchanged)});
    DrawFigures(canvas);
}

// The close fixes the scale where the chart's is not the straight one: with overlays, or a logarithmic axis.
double CCbUnit::PixelsPerPrice() const
{
    const double straight = (m_feed.lowestY - m_feed.highestY) / (m_feed.highestPrice - m_feed.lowestPrice);
    const double rise = (*m_feed.bars)[m_feed.bar].close - m_feed.lowestPrice;
    const int pixels = m_feed.lowestY - m_feed.closeY;
    return rise > 0 && pixels > 0 && std::abs(rise * straight - pixels) > 1 ? pixels / rise : straight;
}

std::vector<double> CCbUnit::Rows(const Chips& chips) const
{
    std::vector<double> running(chips.size() + 1);
    std::partial_sum(chips.begin(), chips.end(), running.begin() + 1);
    // A bucket that spans several rows is shared among them.
    const auto below = [&, scale = PixelsPerPrice()](double row) {
        const double position = m_profile.buckets.Position(m_feed.lowestPrice + row / scale) + 0.5;
        const double within = std::clamp(position, 0.0, double(chips.size()));
        const size_t bucket = std::min(size_t(within), chips.size() - 1);
        return running[bucket] + chips[bucket] * (within - double(bucket));
    };
    std::vector<double> rows(m_feed.lowestY - m_feed.highestY + 1);
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = below(double(row) + 0.5) - below(double(row) - 0.5);
    return rows;
}

void CCbUnit::DrawDistribution(Canvas& canvas) const
{
    if (!(m_feed.highestPrice > m_feed.lowestPrice))
        return;
    const std::vector<double> all = Rows(m_profile.chips);
    const double longest = std::ranges::max(all);
    if (longest < kValueTolerance)
        return;

    const int bottom = m_feed.lowestY - y();
    const auto endOf = [&](double value) { return 1 + int(value * (width() - 2) / longest); };
    const int closeRow = m_feed.lowestY - m_feed.closeY;
    for (int row = 0; row < std::ssize(all); ++row) {
        const bool inProfit = m_mode == Mode::Plain && row < closeRow;
        canvas.FillSolid(RectOf(1, bottom - row, endOf(all[row]), bottom - row + 1),
                         SchemeColor(inProfit ? ColorSlot::Indicator2 : ColorSlot::Indicator1));
    }

    canvas.SelectPen({Qt::white});
    for (size_t i = 0; i < m_series.size(); ++i) {
        std::vector<QPoint> outline;
        const std::vector<double> rows = Rows(m_series[i].chips);
        const auto hasChips = [&](int row) { return row >= 0 && row < std::ssize(rows) && endOf(rows[row]) > 1; };
        // Each run of rows that hold chips is a polygon of its own, closed along the left edge.
        for (int row = 0; row < std::ssize(rows); ++row) {
            if (!hasChips(row))
                continue;
            if (!hasChips(row - 1))
                outline = {{1, bottom - row}};
            outline.emplace_back(endOf(rows[row]), bottom - row);
            if (!hasChips(row + 1)) {
                outline.emplace_back(1, bottom - row);
                canvas.DrawPolygon(outline, SeriesColor(m_mode, i));
            }
        }
    }
}

// The largest in which the widest row fits.
const CellFont& CCbUnit::FigureFont() const
{
    constexpr int kSmallestHeight = 10;
    const CellFont& chart = g_drawKit.GetFont(KitFont::Chart);
    const QString widest = Format("90%%成本%.2f-%.2f集中00.0%%", m_feed.highestPrice, m_feed.highestPrice);
    const CellFont* font = &chart;
    for (int cell = chart.Height() - 1; font->Width(widest) > width() - kMargin && cell >= kSmallestHeight; --cell)
        font = &g_drawKit.GetFont(chart.Font().family(), cell);
    return *font;
}

int CCbUnit::FiguresTop() const
{
    return height() - kFigureRows * (FigureFont().Height() + 3) - 2;
}

QRect CCbUnit::LegendRect() const
{
    const CellFont& font = FigureFont();
    const int boxWidth = font.Width(u"000日前成本100.0%") + 2 * kMargin, boxHeight = font.Height() + 2;
    const int height = int(m_series.size()) * boxHeight;
    // It stands between the chips and the figures. In a squeezed panel it would hide the chips it names, or lose the
    // start of its texts: it is left out.
    const int top = FiguresTop() - 2 - height;
    if (m_series.empty() || top <= m_feed.lowestY - y() || boxWidth > width() - 2 * kMargin)
        return {};
    return {width() - kMargin - boxWidth, top, boxWidth, height};
}

void CCbUnit::DrawLegend(Canvas& canvas) const
{
    constexpr int kLightGray = 110;
    const QRect legend = LegendRect();
    if (legend.isEmpty())
        return;
    canvas.SelectFont(FigureFont());
    const int boxHeight = legend.height() / int(m_series.size());
    for (size_t i = 0; i < m_series.size(); ++i) {
        // The longest span stands at the bottom.
        const int fromBottom = int(m_mode == Mode::Far ? m_series.size() - i : i + 1);
        const QRect box(legend.left(), legend.bottom() + 1 - fromBottom * boxHeight, legend.width(), boxHeight);
        const QColor fill = SeriesColor(m_mode, i);
        canvas.FillSolid(box, fill);
        canvas.PrintText(box.left() + kMargin, box.top() + 1, qGray(fill.rgb()) > kLightGray ? Qt::black : Qt::white,
                         Format(m_mode == Mode::Far ? "%d日前成本%.1f%%" : "%d日内成本%.1f%%", m_series[i].days,
                                m_series[i].share * 100));
    }
}

void CCbUnit::DrawFigures(Canvas& canvas) const
{
    const CellFont& font = FigureFont();
    const QColor color = SchemeColor(ColorSlot::ChartText);
    const int top = FiguresTop(), pitch = (height() - top) / kFigureRows;
    canvas.SelectFont(font);
    canvas.FillBar(RectOf(1, top, width(), height()), KitFill::Background);

    QStringList rows = Figures();
    const QString percentage = std::exchange(rows[kProfitRow], kProfitCaption).remove(kProfitCaption);
    // Even in the smallest font a narrow panel may not hold a row: it is cut at the edge.
    for (int row = 0; row < kFigureRows; ++row)
        canvas.PrintText(kMargin, top + row * pitch + 1, color, font.Elided(rows[row], width() - 2 * kMargin));

    const int gaugeTop = top + kProfitRow * pitch;
    const QRect gauge =
        RectOf(2 * kMargin + font.Width(rows[kProfitRow]), gaugeTop, width() - 2 * kMargin, gaugeTop + pitch - 1);
    const double profit = m_profile.ProfitAt((*m_feed.bars)[m_feed.bar].close);
    canvas.DrawRectEx(gauge, {SchemeColor(ColorSlot::Indicator1)});
    if (const int filled = int(gauge.width() * profit); filled > 0)
        canvas.DrawRectEx(QRect(gauge.topLeft(), QSize(filled, gauge.height())), {SchemeColor(ColorSlot::Indicator2)});
    const QPoint textAt(gauge.center().x() - font.Width(percentage) / 2, gaugeTop + 1);
    canvas.FillBar(QRect(textAt, QSize(font.Width(percentage), gauge.height() - 2)), KitFill::Background);
    canvas.PrintText(textAt.x(), textAt.y(), color, percentage);
}
