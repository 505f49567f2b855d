#include "terminal/kline/paint/chart_painter.h"

#include "platform/format.h"
#include "terminal/controls/draw/chart_geometry.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/geometry/date_labels.h"
#include "terminal/kline/paint/axis_painter.h"
#include "terminal/kline/paint/line_painter.h"
#include "terminal/kline/paint/pane_titles.h"
#include "terminal/kline/paint/price_painter.h"
#include "terminal/kline/paint/special_painter.h"
#include "terminal/kline/series/bar_info.h"

namespace {

constexpr int kGridDots = 4;
constexpr int kMarkSide = 11;

void DrawGrid(Canvas& canvas, const QRect& plot, std::span<const int> rows, std::span<const int> columns)
{
    const QColor color = SchemeColor(ColorSlot::Axis);
    for (const int y : rows)
        canvas.DrawDottedLine(plot.left(), y, RightOf(plot), y, color, kGridDots);
    for (const int x : columns)
        canvas.DrawDottedLine(x, plot.top(), x, BottomOf(plot), color, kGridDots);
}

// The newest gap among the shown bars that no later one has closed.
void DrawGapBox(Canvas& canvas, const KLineChart& chart)
{
    const BarWindow& window = chart.window;
    ValueRange since;
    for (int index = window.Last(); index > window.First(); --index) {
        const kline_bar& before = chart.series.Bars()[index - 1];
        since.Include({chart.series.Bars()[index].low, chart.series.Bars()[index].high});
        const ValueRange gap =
            since.min > before.high ? ValueRange{before.high, since.min} : ValueRange{since.max, before.low};
        if (gap.Span() <= kValueTolerance)
            continue;
        const ValueMap y = chart.PaneMap(0);
        const int left = window.X(index - 1) + window.HalfBody();
        const stock_code_record* record = chart.series.Record();
        canvas.FillBar(left, y(gap.max), window.X(window.Held() - 1) + window.HalfBody(), y(gap.min), KitFill::Gray);
        const QString text = FormatPrice(record, gap.min) + '-' + FormatPrice(record, gap.max);
        canvas.PrintText(std::min(left + 2, chart.frame.Panes().width() - canvas.Font().Width(text)), y(gap.min) + 2,
                         SchemeColor(ColorSlot::ChartText), text);
        return;
    }
}

const char* StatusFormat(const tag_INDEXINFO& formula)
{
    return formula.status & STATUS_DISABLED       ? "公式:%s 已被禁用"
           : formula.status & STATUS_NOT_COMPILED ? "公式:%s 编译未通过"
           : formula.status & STATUS_DELETED      ? "公式:%s 已经删除"
                                                  : nullptr;
}

void DrawIndicator(const ItemCanvas& target)
{
    const kline_item& item = target.item;
    const QRect plot = target.Rects().plot;
    const QColor textColor = SchemeColor(ColorSlot::ChartText);
    if (target.pane > 0 && item.HasStyle(STYLE_WITH_CANDLES | STYLE_WITH_BARS))
        DrawPriceItem({target.canvas, target.chart, target.pane, target.chart.panes.PriceLine(), target.y},
                      item.HasStyle(STYLE_WITH_CANDLES) ? MainChartType::Candles : MainChartType::Bars);
    if (const char* status = StatusFormat(*item.formula)) {
        target.canvas.PrintTextInRect(plot, textColor, Qt::AlignCenter, Format(status, item.formula->name));
        return;
    }
    if (item.range.IsEmpty())
        return;

    if (item.HasStyle(STYLE_XY_LINE))
        DrawXYLine(target);
    else if (item.HasStyle(STYLE_DOT_LINE))
        DrawDotLine(target);
    else
        DrawOutputLines(target);
    for (const float value : item.formula->referenceValues)
        target.canvas.DrawDottedLine(plot.left(), target.y(value), RightOf(plot), target.y(value), textColor, 2);
}

void PaintPane(Canvas& canvas, const KLineChart& chart, int pane)
{
    const auto clip = canvas.ClipTo(chart.panes[pane].rects.plot.adjusted(0, 0, 0, 1));
    if (pane == 0 && g_settings.showKGap)
        DrawGapBox(canvas, chart);
    for (const kline_item* item : chart.panes[pane].items) {
        const ItemCanvas target{canvas, chart, pane, *item, chart.ItemMap(pane, *item)};
        if (item->key.kind == ItemKind::Price)
            DrawPriceItem(target, MainChartType(g_settings.mainZb));
        else if (item->key.kind == ItemKind::SpecialLine)
            DrawSpecialLine(target);
        else if (item->key.kind == ItemKind::Indicator)
            DrawIndicator(target);
    }
}

void DrawSignals(Canvas& canvas, const KLineChart& chart)
{
    const kline_item* system = chart.panes[0].FirstOfKind(ItemKind::TradingSystem);
    if (!system || chart.HasOverlay())
        return;
    const bool selected = chart.IsSelected(0, *system);
    for (const int bar : chart.window.Shown())
        for (const bool buy : {true, false})
            if (system->Signals(buy ? 0 : 1, bar))
                DrawChartArt(canvas, SignalCentre(chart, buy, bar), kMarkSide + 2, buy ? "buy" : "sell",
                             SchemeColor(selected ? ColorSlot::Unchanged
                                         : buy    ? ColorSlot::Up
                                                  : ColorSlot::DownText));
}

// A price with an arrow that points at the tip of its bar.
void DrawExtreme(Canvas& canvas, const KLineChart& chart, int bar, double price)
{
    constexpr int kArrow = 12;
    const QString text = FormatPrice(chart.series.Record(), price);
    const int width = canvas.Font().Width(text);
    const QPoint tip(chart.window.X(bar), chart.PaneMap(0)(price));
    const int side = tip.x() + kArrow + width + 4 > chart.frame.Panes().width() ? -1 : 1;
    const QPoint head = tip + QPoint(side * 2, 0);
    const QPoint tail = head + QPoint(side * kArrow, 0);
    const QLine arrow[] = {{tail, head}, {head + QPoint(side * 4, -3), head}, {head + QPoint(side * 4, 3), head}};
    const int top = std::max(tip.y() - chart.frame.textHeight / 2, chart.panes[0].rects.plot.top() - 4);
    canvas.SelectPen(KitPen::ChartText);
    canvas.DrawLines(arrow);
    canvas.PrintText(side > 0 ? tail.x() + 2 : tail.x() - width - 2, top, SchemeColor(ColorSlot::ChartText), text);
}

void DrawExtremesAndEvents(Canvas& canvas, const KLineChart& chart)
{
    if (const kline_item& prices = chart.panes.PriceLine(); !prices.range.IsEmpty()) {
        DrawExtreme(canvas, chart, prices.highBar, prices.range.max);
        if (prices.range.Span() > kValueTolerance)
            DrawExtreme(canvas, chart, prices.lowBar, prices.range.min);
    }
    for (const EventKind kind : kEventKinds) {
        constexpr const char* kArt[] = {"capital_change", "diary", "former_name", "mine"};
        const std::map<int, EventMark>& marks = chart.events.Marks(kind);
        for (auto mark = marks.lower_bound(chart.window.First()); mark != marks.upper_bound(chart.window.Last());
             ++mark)
            DrawChartArt(canvas, EventMarkCentre(chart, kind, mark->first), kMarkSide,
                         kind == EventKind::Mine && mark->second.count > 1 ? "mines" : kArt[int(kind)]);
    }
}

// Down every pane, but not through the titles.
std::vector<QLine> VerticalThroughPanes(const KLineChart& chart, int x)
{
    std::vector<QLine> lines;
    for (const kline_pane& pane : chart.panes)
        if (const int top = pane.rects.plot.top() - 4; top < BottomOf(pane.rects.outer))
            lines.emplace_back(x, top, x, BottomOf(pane.rects.outer));
    return lines;
}

void DrawRangeMarks(Canvas& canvas, const KLineChart& chart)
{
    for (const int bar : chart.intervalMarks) {
        if (!chart.window.IsShown(bar))
            continue;
        for (const QLine& line : VerticalThroughPanes(chart, chart.window.X(bar)))
            canvas.DrawDottedLine(line.x1(), line.y1(), line.x2(), line.y2(), SchemeColor(ColorSlot::DrawingTool),
                                  kGridDots);
    }
}

void DrawFrameLines(Canvas& canvas, const KLineChart& chart)
{
    const ChartFrame& frame = chart.frame;
    canvas.SelectPen(KitPen::Axis);
    for (const kline_pane& pane : chart.panes)
        canvas.DrawLine(0, BottomOf(pane.rects.outer), frame.small ? frame.Panes().width() : frame.size.width(),
                        BottomOf(pane.rects.outer));
    canvas.DrawLine(frame.Panes().width(), 0, frame.Panes().width(), frame.size.height());
}

// The crosshair, the box of a drag and a border on its way. All are level or upright.
std::vector<QLine> CursorLines(const KLineChart& chart)
{
    std::vector<QLine> lines;
    const auto addLevel = [&](int y) { lines.emplace_back(0, y, chart.frame.Panes().width(), y); };
    if (const std::optional<QPoint>& point = chart.crosshair.point) {
        lines = VerticalThroughPanes(chart, point->x());
        addLevel(point->y());
    }
    if (chart.draggedBorder)
        addLevel(*chart.draggedBorder);
    if (const std::optional<QLine>& box = chart.dragBox) {
        const QPoint across(box->x2(), box->y1());
        const QPoint down(box->x1(), box->y2());
        lines.insert(lines.end(), {{box->p1(), across}, {across, box->p2()}, {box->p2(), down}, {down, box->p1()}});
    }
    return lines;
}

} // namespace

QPoint EventMarkCentre(const KLineChart& chart, EventKind kind, int bar)
{
    const QRect plot = chart.panes[0].rects.plot;
    return {chart.window.X(bar), kind == EventKind::Mine ? plot.top() + 1 : BottomOf(plot) + kMarkSide / 2 + 1};
}

QPoint SignalCentre(const KLineChart& chart, bool buy, int index)
{
    constexpr int kDistance = 8;
    const kline_bar& bar = chart.series.Bars()[index];
    const ValueMap y = chart.PaneMap(0);
    return {chart.window.X(index), buy ? y(bar.low) + kDistance : y(bar.high) - kDistance};
}

void PaintChart(Canvas& canvas, const KLineChart& chart)
{
    if (chart.frame.Panes().isEmpty())
        return;
    DrawFrameLines(canvas, chart);
    const bool small = chart.frame.small;
    const std::vector<int> columns =
        g_settings.xHidden && !small ? ComputeGridX(chart.series, chart.window) : std::vector<int>();
    for (int pane = 0; pane < chart.panes.Count(); ++pane) {
        const ValueLabels labels = PaneLabels(chart, pane);
        DrawPriceAxis(canvas, chart, pane, labels);
        DrawGrid(canvas, chart.panes[pane].rects.plot, g_settings.yHidden ? labels.gridLines : std::vector<int>(),
                 columns);
        if (chart.window.Count() > 0)
            PaintPane(canvas, chart, pane);
    }
    DrawSignals(canvas, chart);
    if (small)
        return;
    DrawDateAxis(canvas, chart);
    if (chart.window.Count() > 0)
        DrawExtremesAndEvents(canvas, chart);
    DrawRangeMarks(canvas, chart);
}

void PaintCursorLayer(Canvas& canvas, const KLineChart& chart)
{
    if (chart.frame.small || chart.frame.Panes().isEmpty())
        return;
    DrawPaneTitles(canvas, chart);
    canvas.SelectPen(KitPen::ChartText);
    canvas.DrawLines(CursorLines(chart));
    canvas.SelectPen(KitPen::Axis);
    for (const auto& [box, text] : AxisReadings(chart))
        DrawTextBox(canvas, box, text);
}

QRegion CursorLayerRegion(const KLineChart& chart)
{
    // A pixel to spare, for screens on which a logical pixel is no whole number of real ones.
    constexpr QMargins kSpare(1, 1, 1, 1);
    QRegion region;
    for (const QLine& line : CursorLines(chart))
        region += QRect::span(line.p1(), line.p2()) + kSpare;
    for (const AxisReading& reading : AxisReadings(chart))
        region += reading.box + kSpare;
    if (chart.crosshair.IsOn())
        for (const kline_pane& pane : chart.panes)
            region += RectOf(0, pane.rects.outer.top(), pane.rects.outer.width(), pane.rects.plot.top());
    return region;
}
