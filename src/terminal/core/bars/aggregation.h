// Joins short bars into longer ones.
#pragma once

#include "terminal/core/securities/records.h"

#include <functional>
#include <span>
#include <vector>

// The bars of a week or longer count a warrant's volume in hundreds, so that it fits 32 bits.
constexpr uint32_t kWarrantVolumeUnit = 100;

// Gives `bar` the date and close of the later one, widens its range and adds amount and volume.
void ExtendBar(kline_bar& bar, const kline_bar& later);

// The same for all dates of one week, month, quarter or year; the date itself for other periods.
int GetPeriodKey(int date, KLINE_PERIOD period);

// One bar for each run of consecutive day bars whose positions have the same key. It is dated with its last day.
std::vector<kline_bar> AggregateRuns(const stock_code_record* record, std::span<const kline_bar> days,
                                     const std::function<int(size_t position)>& keyAt);

// Day bars into weeks, months, quarters, years or runs of `multiple` days. Of those runs the oldest may be short,
// so that a bar covers the same days however far back the history was read.
std::vector<kline_bar> AggregateBars(const stock_code_record* record, std::span<const kline_bar> days,
                                     KLINE_PERIOD period, int multiple = 1);

// One bar for each `runLength` minute bars, from the oldest on. A shorter run at the end is dropped.
std::vector<kline_bar> GroupMinuteBars(std::span<const kline_bar> bars, int runLength);

// One bar for each run of rising or of falling closes. An equal close continues the run.
std::vector<kline_bar> MergeTrendRuns(std::span<const kline_bar> bars);
