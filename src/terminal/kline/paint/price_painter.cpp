#include "terminal/kline/paint/price_painter.h"

#include "terminal/core/settings/user_settings.h"

namespace {

// The colour of each bar of one price line.
class BarColors {
public:
    explicit BarColors(const ItemCanvas& target) : m_colorKLine(target.chart.panes[0].FirstOfKind(ItemKind::ColorKLine))
    {
        if (target.item.key.IsOverlay())
            m_overlay = OverlayColor(target.chart, target.item);
    }

    QColor At(int index, const kline_bar& bar) const
    {
        if (m_overlay.isValid())
            return m_overlay;
        if (m_colorKLine)
            return PaletteColor(PaletteEntry(index));
        return bar.close > bar.open ? m_up : bar.close < bar.open ? m_down : m_level;
    }

private:
    // Of the last line that marks the bar.
    int PaletteEntry(int bar) const
    {
        const std::vector<FormulaLine>& lines = m_colorKLine->formula->lines;
        for (int line = int(lines.size()) - 1; line >= 0; --line) {
            const float value = m_colorKLine->Value(line, bar);
            if (lines[line].style >= 0 && lines[line].style < kPaletteSize && HasCalcValue(value) &&
                std::abs(value) > kValueTolerance)
                return lines[line].style;
        }
        return kPaletteSize - 1;
    }

    const kline_item* m_colorKLine;
    QColor m_overlay;
    QColor m_up = SchemeColor(ColorSlot::Up);
    QColor m_down = SchemeColor(ColorSlot::DownBar);
    QColor m_level = SchemeColor(ColorSlot::Unchanged);
};

std::optional<QPoint> ClosePoint(const ItemCanvas& target, int index)
{
    return IsEmptyBar(target.Bar(index)) ? std::nullopt : target.PointOf(index, target.Bar(index).close);
}

void DrawBars(const ItemCanvas& target, bool asCandles)
{
    const BarColors colors(target);
    for (const int index : target.Window().Shown()) {
        const kline_bar& bar = target.Bar(index);
        if (IsEmptyBar(bar))
            continue;
        const Candle candle = target.CandleOf(index, bar);
        const QColor color = colors.At(index, bar);
        if (asCandles) {
            target.DrawCandle(candle, color, bar.close > bar.open && !g_settings.realUpK);
        } else {
            const int left = candle.x - candle.halfWidth;
            target.DrawVertical(left, candle.high, candle.low, {color});
            target.canvas.DrawLineEx(left, candle.close, candle.x + candle.halfWidth + 1, candle.close, {color});
        }
    }
}

void DrawCloseLine(const ItemCanvas& target, bool withDots)
{
    const QColor color =
        target.item.key.IsOverlay() ? OverlayColor(target.chart, target.item) : SchemeColor(ColorSlot::Up);
    target.canvas.SelectPen(Pen{color});
    // The line runs a pixel left of the bars' middles, where the dots stand.
    target.DrawRuns([&](int index) {
        const std::optional<QPoint> point = ClosePoint(target, index);
        return point ? std::optional(*point - QPoint(1, 0)) : std::nullopt;
    });
    for (const int index : target.Window().Shown())
        if (const std::optional<QPoint> point = withDots ? ClosePoint(target, index) : std::nullopt)
            target.DrawDot(*point, color);
}

void DrawPointAndFigure(const ItemCanvas& target)
{
    const BarWindow& window = target.Window();
    const QRect plot = target.Rects().plot;
    const int box = std::max((window.X(window.Last()) - window.X(window.First())) / (window.Count() - 1), 2);
    const QColor background = g_drawKit.GetFill(KitFill::Background);
    for (const int index : window.Shown()) {
        const kline_bar& bar = target.Bar(index);
        const Candle column = target.CandleOf(index, bar);
        const int top = plot.top() + box * (std::max(column.high - plot.top(), 0) / box);
        const int bottom = BottomOf(plot) - box * (std::max(BottomOf(plot) - column.low, 0) / box);
        target.canvas.SelectPen(bar.close < bar.open ? KitPen::DownBar : KitPen::UpBar);
        for (int y = top; y <= bottom; y += box) {
            if (bar.close < bar.open)
                target.canvas.DrawCircle(column.x, y, box / 2, background);
            else
                target.canvas.DrawCross(column.x, y, box / 2);
        }
    }
}

} // namespace

QColor OverlayColor(const KLineChart& chart, const kline_item& overlay)
{
    constexpr int kFirstEntry = 6;
    const std::vector<SecurityId> overlays = chart.panes.Overlays();
    return PaletteColor(kFirstEntry + int(std::ranges::find(overlays, overlay.key.overlay) - overlays.begin()));
}

QColor GetBarColour(const kline_bar& bar)
{
    const double change = bar.close - bar.open;
    return SchemeColor(change >= kValueTolerance    ? ColorSlot::Up
                       : change <= -kValueTolerance ? ColorSlot::DownBar
                                                    : ColorSlot::Unchanged);
}

// A block keeps the colour of the one before it for as long as it stays within that one.
void DrawTowerLine(const ItemCanvas& target)
{
    const BarWindow& window = target.Window();
    for (int index = window.First() + 2; index <= window.Last(); ++index) {
        if (IsEmptyBar(target.Bar(index)) || IsEmptyBar(target.Bar(index - 1)) || IsEmptyBar(target.Bar(index - 2)))
            continue;
        const auto drawBlock = [&](float from, float to, bool red) {
            target.DrawBlock(window.X(index) - window.HalfBody(), target.y(from), window.X(index) + window.HalfBody(),
                             target.y(to), g_drawKit.GetFill(red ? KitFill::Red : KitFill::Green));
        };
        const float close = target.Bar(index).close;
        const float previous = target.Bar(index - 1).close;
        const float earlier = target.Bar(index - 2).close;
        const bool wasRising = previous >= earlier;
        drawBlock(previous, close, wasRising);
        if (wasRising ? close < earlier : close > earlier)
            drawBlock(earlier, close, !wasRising);
    }
}

void DrawPriceItem(const ItemCanvas& target, MainChartType type)
{
    const KLineChart& chart = target.chart;
    const bool isOverlay = target.item.key.IsOverlay();
    if (isOverlay && chart.series.Mode() != ChartMode::Regular)
        return;

    if (chart.series.Mode() == ChartMode::PointAndFigure && target.Window().Count() >= 2 &&
        !chart.panes[0].FirstOfKind(ItemKind::ColorKLine))
        DrawPointAndFigure(target);
    else if (type == MainChartType::Tower)
        DrawTowerLine(target);
    else if (type == MainChartType::CloseLine || type == MainChartType::CloseDots)
        DrawCloseLine(target, type == MainChartType::CloseDots);
    else
        DrawBars(target, type != MainChartType::Bars);

    if (chart.IsSelected(target.pane, target.item) ||
        (target.pane == 0 && chart.selection && chart.selection->Is(ItemKind::ColorKLine)))
        target.DrawHandles([&](int index) { return ClosePoint(target, index); }, kSparseHandles,
                           isOverlay ? KitFill::Gray : KitFill::Unchanged);
}
