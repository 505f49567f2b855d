// One bar in words, for the title of the main pane, the tool tip and the floating window.
#pragma once

#include "terminal/kline/series/bar_series.h"

// A figure that the bar does not have is empty.
struct bar_info_texts {
    QString name;
    QString date;
    QString open;
    QString high;
    QString low;
    QString close;
    QString volume;
    QString amount;
    QString openInterest; // futures, in place of the amount
    QString change;
    QString changePercent;
    QString amplitude;
    QString prevClose;
    QString turnover;
    QString floatShares;
};

// All empty for a bar that the series does not hold.
bar_info_texts FillBarInfo(const BarSeries& series, int bar);

// Of the value under the crosshair, in 万 or 亿 when it is large.
QString FormatCursorValue(double value);
