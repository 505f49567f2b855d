// The labels of the date strip, and the vertical grid lines.
#pragma once

#include "terminal/kline/geometry/bar_window.h"
#include "terminal/kline/series/bar_series.h"

class CellFont;

struct DateLabel {
    int x; // of its bar
    QString text;
};

// The first is that of the first shown bar: its year, or its day. Those after it do not run into each other.
std::vector<DateLabel> DateLabels(const BarSeries& series, const BarWindow& window, const CellFont& font);

// As the settings have them: at the changes of the month or its like, or every so many bars.
std::vector<int> ComputeGridX(const BarSeries& series, const BarWindow& window);
