// What lies under a point of the chart.
#pragma once

#include "terminal/kline/chart/kline_chart.h"

// The object that a click there selects.
std::optional<ChartSelection> HitTestObjects(const KLineChart& chart, QPoint point);

// Each has a context menu of its own.
enum class ChartRegion {
    None,
    LowerPane,
    MainPane,
    Object,
    PriceAxis,
    PeriodBox,
    Overlay,
    TradingSystem,
    ColorKLine,
    DrawnLine,
    RightBox
};
// `hit` is what HitTestObjects found there.
ChartRegion HitTestChart(const KLineChart& chart, QPoint point, const std::optional<ChartSelection>& hit);

// For the tool tip; empty when there is nothing to tell.
QString GetTipText(const KLineChart& chart, QPoint point);
