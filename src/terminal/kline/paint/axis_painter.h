// The strip of values to the right of the panes, and the strip of dates below them.
#pragma once

#include "terminal/controls/draw/canvas.h"
#include "terminal/kline/chart/kline_chart.h"
#include "terminal/kline/geometry/value_labels.h"

// None for a pane without values.
ValueLabels PaneLabels(const KLineChart& chart, int pane);
void DrawPriceAxis(Canvas& canvas, const KLineChart& chart, int pane, const ValueLabels& labels);
// With the period in its corner.
void DrawDateAxis(Canvas& canvas, const KLineChart& chart);

// A box in a strip that tells the value or the date at the chart's ReadingPoint.
struct AxisReading {
    QRect box;
    QString text;
};
std::vector<AxisReading> AxisReadings(const KLineChart& chart);
