// The title of a pane: what it shows, with the values at one bar.
#pragma once

#include "terminal/controls/draw/canvas.h"
#include "terminal/kline/chart/kline_chart.h"

struct legend_label {
    QRect rect;
    QString text;
    QColor color;
    QString art;                      // in place of a text
    const kline_item* item = nullptr; // that a click on it selects
    int line = 0;
};

// For the chart's DescribedBar. What does not fit the pane's width is left out.
std::vector<legend_label> LayOutPaneTitle(const KLineChart& chart, int pane);
void DrawPaneTitles(Canvas& canvas, const KLineChart& chart);

// In place of the titles of a small chart: the security and its quote.
void DrawSmallHeader(Canvas& canvas, const KLineChart& chart, bool selected);
