// The statistics rows of the quote list.
#pragma once

#include "terminal/grid/columns/column_set.h"

enum class Statistic { Average, Total, Maximum, Minimum, Spread };
// By Statistic. The last shows the standard deviation.
constexpr std::array kStatisticNames = {"平均值", "合计", "最大值", "最小值", "方差"};

// Of the average, as g_settings.gridHzType holds it.
enum class Weighting { Equal, TradableShares, TotalShares };

// By Statistic; all 0 for a column without a number.
using ColumnStatistics = std::array<double, kStatisticNames.size()>;

ColumnStatistics ComputeStatistics(const ColumnSet& columns, int column, const GridRows& rows, Weighting weighting);
// Prices are coloured against `lastPrice`, the same statistic of the last price.
GridCell GetStatisticCell(const ColumnSet& columns, int column, Statistic statistic, double value, double lastPrice);
