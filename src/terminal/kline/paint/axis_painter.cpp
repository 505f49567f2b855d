#include "terminal/kline/paint/axis_painter.h"

#include "platform/format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/kline/geometry/date_labels.h"
#include "terminal/kline/series/periods.h"

namespace {

ValueAxis AxisOf(const KLineChart& chart, int pane)
{
    return {chart.panes[pane].rects, chart.panes[pane].range, chart.PaneMap(pane), chart.frame.textHeight,
            GetPriceDecimals(chart.series.Record()) == 3};
}

// The whole range lies within a tenth of the first shown close.
bool IsNarrow(const KLineChart& chart)
{
    const ValueRange& range = chart.panes[0].range;
    const double close = chart.series.Bars()[chart.window.First()].close;
    return std::max(std::abs(range.max - close), std::abs(range.min - close)) < range.max / 10;
}

QString ValueReading(const KLineChart& chart, int pane, int y)
{
    const double value = chart.PaneMap(pane).YToValue(y);
    const stock_code_record* record = chart.series.Record();
    if (const int divisor = UnitDivisor(chart.panes[pane].range); divisor > 1)
        return Format("%.0f", value / divisor);
    return Format(GetPriceDecimals(record) == 3 ? "%.3f" : record->prevClose >= 900 ? "%.1f" : "%.2f", value);
}

QString DateReading(const KLineChart& chart, int x)
{
    const BarWindow& window = chart.window;
    if (x >= window.X(window.Last()) + window.Step() / 2 + 1)
        return "--- ";
    const kline_bar& bar = chart.series.Bars()[chart.crosshair.point ? chart.DescribedBar() : window.ShownBarAtX(x)];
    return IsMinutePeriod(chart.series.Period()) ? MinuteTime(bar).Text("%02d/%02u %2u:%02u")
                                                 : FormatSlashedDateWithWeekday(bar.date);
}

} // namespace

ValueLabels PaneLabels(const KLineChart& chart, int pane)
{
    if (chart.window.Count() == 0 || chart.panes[pane].range.IsEmpty())
        return {};
    const ValueAxis axis = AxisOf(chart, pane);
    const tag_INDEXINFO* formula = chart.panes[pane].items[0]->formula;
    if (formula && !formula->axisValues.empty())
        return FixedLabels(axis, formula->axisValues);
    if (pane > 0 || chart.axisKind == AxisKind::Ordinary)
        return OrdinaryLabels(axis);
    if (chart.axisKind != AxisKind::Percentage)
        return PriceLabels(axis,
                           {chart.axisKind, chart.series.Bars()[std::max(chart.window.Last() - 1, 0)].close, false});
    const std::optional<double> base = chart.PercentBase(chart.panes.PriceLine());
    return base ? PriceLabels(axis, {chart.axisKind, *base, IsNarrow(chart)}) : OrdinaryLabels(axis);
}

void DrawPriceAxis(Canvas& canvas, const KLineChart& chart, int pane, const ValueLabels& labels)
{
    const QRect strip = chart.frame.ValueStrip();
    const PaneRects& rects = chart.panes[pane].rects;
    const QColor color = SchemeColor(ColorSlot::AxisText);
    const int textHeight = chart.frame.textHeight;
    canvas.SelectPen(KitPen::Axis);
    for (const auto& [y, text] : labels.texts)
        canvas.PrintTextRight(strip.left(), y - textHeight / 2, color, strip.width() - 3, text);
    if (const QString unit = labels.UnitText(); !unit.isEmpty() && rects.plot.height() > textHeight) {
        const QRect box(strip.left(), BottomOf(rects.outer) - textHeight - 2, canvas.Font().Width(unit) + 5,
                        textHeight + 2);
        canvas.FillBar(box, KitFill::Background);
        canvas.DrawRect(box);
        canvas.PrintText(box.left() + 3, box.top() + 1, color, unit);
    }
    if (chart.frame.small)
        return;

    for (const auto& [y, length] : labels.ticks)
        canvas.DrawLine(strip.left() + 1, y, strip.left() + 1 + length, y);
    if (pane > 0 && pane == chart.panes.Selected())
        canvas.DrawRect(strip.left() + 1, rects.outer.top() + 1, strip.right(), BottomOf(rects.outer) - 1);
}

void DrawDateAxis(Canvas& canvas, const KLineChart& chart)
{
    constexpr int kQuarterTick = 4;
    const QRect strip = chart.frame.DateStrip();
    canvas.SelectPen(KitPen::Axis);
    canvas.DrawLine(0, strip.top(), 0, BottomOf(strip));
    canvas.DrawLine(0, strip.bottom(), chart.frame.size.width(), strip.bottom());
    canvas.PrintTextInRect(chart.frame.Corner(), SchemeColor(ColorSlot::ChartText), Qt::AlignCenter,
                           PeriodCaption(chart.series.Period()));

    const std::vector<DateLabel> labels = DateLabels(chart.series, chart.window, canvas.Font());
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& [x, text] = labels[i];
        const int textEnd = x + 2 + canvas.Font().Width(text);
        if (textEnd < strip.width())
            canvas.PrintText(x + 2, strip.top(), SchemeColor(ColorSlot::AxisText), text);
        if (i > 0)
            canvas.DrawLine(x, strip.top(), x, BottomOf(strip));
        for (int quarter = 1; quarter < 4 && i + 1 < labels.size(); ++quarter)
            if (const int tick = x + (labels[i + 1].x - x) * quarter / 4; tick > textEnd)
                canvas.DrawLine(tick, strip.top(), tick, strip.top() + kQuarterTick);
    }
}

std::vector<AxisReading> AxisReadings(const KLineChart& chart)
{
    const std::optional<QPoint> point = chart.ReadingPoint();
    const std::optional<int> pane = point ? chart.PaneAt(*point) : std::nullopt;
    if (!pane || chart.window.Count() == 0 || !chart.series.Record())
        return {};
    const ChartFrame& frame = chart.frame;
    const CellFont& font = g_drawKit.GetFont(KitFont::Chart);

    const QString date = DateReading(chart, point->x());
    const int dateWidth = font.Width(date) + 3;
    const int left = point->x() + dateWidth > frame.Panes().width() ? point->x() - dateWidth : point->x();
    std::vector<AxisReading> readings{{{left, frame.DateStrip().top(), dateWidth, frame.StripHeight()}, date}};

    if (chart.panes[*pane].rects.plot.contains(*point) && !chart.panes[*pane].range.IsEmpty()) {
        const QString value = ValueReading(chart, *pane, point->y());
        const int width = std::max(frame.axisWidth, font.Width(value) + 3);
        readings.push_back(
            {{frame.size.width() - width, point->y() - frame.textHeight, width, frame.StripHeight()}, value});
    }
    return readings;
}
