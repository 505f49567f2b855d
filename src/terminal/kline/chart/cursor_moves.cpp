#include "terminal/kline/chart/cursor_moves.h"

ChartChange PlaceCursor(KLineChart& chart, int bar)
{
    bar = std::clamp(bar, 0, chart.series.Count() - 1);
    chart.crosshair = {Crosshair::Mode::Keyboard, bar, chart.BarPoint(bar)};
    if (chart.window.IsShown(bar))
        return ChartChange::Cursor;
    chart.window.Reveal(bar);
    chart.Rescale();
    return ChartChange::Scroll;
}

ChartChange StepCursor(KLineChart& chart, int step)
{
    const Crosshair& crosshair = chart.crosshair;
    if (crosshair.IsOn())
        return PlaceCursor(chart, crosshair.bar + step);
    return PlaceCursor(chart, chart.window.IsShown(crosshair.bar) ? crosshair.bar : chart.window.Last());
}

ChartChange ScrollUnderCursor(KLineChart& chart, int step)
{
    const int first = chart.window.First();
    chart.window.ScrollBars(step);
    chart.crosshair.bar += chart.window.First() - first;
    chart.Rescale();
    return ChartChange::Scroll;
}

ChartChange NudgeCursor(KLineChart& chart, int pixelsDown)
{
    std::optional<QPoint>& point = chart.crosshair.point;
    if (!point)
        return ChartChange::None;
    const int y = point->y() + pixelsDown;
    if (pixelsDown < 0 ? y >= chart.panes[0].rects.plot.top() : y < chart.frame.Panes().height())
        point->setY(y);
    return ChartChange::Cursor;
}

ChartChange ZoomAroundCursor(KLineChart& chart, bool in)
{
    std::optional<int> centre;
    if (chart.crosshair.IsOn()) {
        chart.crosshair.mode = Crosshair::Mode::Keyboard;
        centre = chart.crosshair.bar;
    }
    if (in)
        chart.window.ZoomIn(centre);
    else
        chart.window.ZoomOut(centre);
    chart.Rescale();
    return ChartChange::Scales;
}

void FollowMouse(KLineChart& chart, std::optional<QPoint> point)
{
    chart.crosshair.mode = Crosshair::Mode::Mouse;
    chart.crosshair.point = point;
    if (point)
        chart.crosshair.bar = chart.window.ShownBarAtX(point->x());
}

void HideCrosshair(KLineChart& chart)
{
    chart.crosshair = {.bar = chart.crosshair.bar};
}
