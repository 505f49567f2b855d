// The chart's bars and indicator values as a table of text.
#pragma once

#include "terminal/kline/chart/kline_chart.h"

// The bytes of the file.
QByteArray FormatChartText(const KLineChart& chart);
