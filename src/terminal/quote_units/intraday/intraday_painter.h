// Paints an intraday chart: grid, axes and series, and over them the cursor's labels.
#pragma once

#include "terminal/quote_units/intraday/intraday_chart.h"

#include <QColor>

class Canvas;

// The grid, and once there is a previous close the axes' labels and every series. `width` is the unit's.
void DrawIntradayChart(Canvas& canvas, const IntradayChart& chart, int width);
// The time and the values under the pointer, in boxes on the axes.
void DrawCursorLabels(Canvas& canvas, const IntradayChart& chart, int width, QPoint pointer);

QColor OverlayColor(int overlay);
