// The day bars that the reports compute from, and the trading days that a chosen date moves onto.
#pragma once

#include "terminal/core/securities/records.h"

#include <optional>
#include <span>
#include <vector>

// All local day bars with today's, oldest first, adjusted for capital changes when HisViewTQ is on.
std::vector<kline_bar> ReadReportBars(const stock_code_record* record);
// The dates of the Shanghai composite index's day bars: the trading days that the local data knows.
std::vector<int> ReadReportCalendar();
// The first trading day on or after the date, the first one for a date before them all, the last one for a date
// after them all. Nothing without a calendar.
std::optional<int> SnapToTradingDay(std::span<const int> calendar, int date);
