// What the K-line chart publishes for the cost distribution beside it, before each relay through the host.
#pragma once

#include "terminal/kline/chart/kline_chart.h"

// Heights are in the host's coordinates.
struct kline_feed {
    SharedBars bars; // null or empty when there are none, and then nothing below counts
    SecurityId security;
    KLINE_PERIOD period = KLINE_PERIOD::Day;
    int bar = 0;        // the crosshair's, else the last shown
    int crosshairY = 0; // the chart's bottom while there is no crosshair
    int closeY = 0;     // of that bar
    int lowestY = 0;    // of the main pane's range
    int highestY = 0;
    float crosshairPrice = 0; // the last price read off the main pane
    // Of the main pane; of the own bars alone when overlays share an axis of prices with them.
    double highestPrice = 0;
    double lowestPrice = 0;
};

inline kline_feed g_klineFeed;

// `top` is that of the chart in its host.
void PublishFeed(const KLineChart& chart, int top);
