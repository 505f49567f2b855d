// Paints a chart in two layers: the picture, which is kept, and what follows the crosshair and the mouse over it.
#pragma once

#include "terminal/controls/draw/canvas.h"
#include "terminal/kline/chart/kline_chart.h"

#include <QRegion>

// Over the background. Its cost depends on the shown bars alone.
void PaintChart(Canvas& canvas, const KLineChart& chart);

// The titles, the crosshair, the readings in the strips and the feedback of a drag.
void PaintCursorLayer(Canvas& canvas, const KLineChart& chart);
// Covers all of that layer which depends on where the crosshair or the mouse is.
QRegion CursorLayerRegion(const KLineChart& chart);

// Where the mark of an event on that bar stands.
QPoint EventMarkCentre(const KLineChart& chart, EventKind kind, int bar);
// Likewise for a trading system's signal.
QPoint SignalCentre(const KLineChart& chart, bool buy, int bar);
