// How the keys and the mouse move the crosshair, and the bars with it. The chart must hold bars.
#pragma once

#include "terminal/kline/chart/kline_chart.h"

// What an action has changed, and so what must be painted again. Each includes those before it.
enum class ChartChange {
    None,
    Cursor, // only what lies over the picture
    Picture,
    Scroll, // other bars are shown
    Scales,
};

// The keyboard takes the crosshair to the bar, which scrolls into view.
ChartChange PlaceCursor(KLineChart& chart, int bar);
// The first step only turns the crosshair on.
ChartChange StepCursor(KLineChart& chart, int step);
// The crosshair keeps its place on the screen.
ChartChange ScrollUnderCursor(KLineChart& chart, int step);
ChartChange NudgeCursor(KLineChart& chart, int pixelsDown);
// The crosshair stays on its bar, which comes to the middle.
ChartChange ZoomAroundCursor(KLineChart& chart, bool in);

// The mouse takes the crosshair to the point; to none, and it waits unseen.
void FollowMouse(KLineChart& chart, std::optional<QPoint> point);
void HideCrosshair(KLineChart& chart);
