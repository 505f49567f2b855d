// How far each stock ran ahead of a benchmark: today, over five numbers of trading days and over a year.
// Plain figures over day bars, so that they can be checked without a window.
#pragma once

#include "terminal/core/securities/records.h"

#include <array>
#include <span>

// Changes in percent, then the last bar. A missing figure is REPORT_NO_VALUE.
struct strength_record {
    enum Field { Today = 0, FirstDays = 1, Year = 6, Open = 7, High, Low, Close, Amount, kFieldCount };
    static constexpr int kChangeCount = Year + 1; // the fields that a benchmark shifts

    std::array<double, kFieldCount> values;

    static strength_record Missing();
    double operator[](int field) const { return values[field]; }
};

using StrengthDays = std::array<int, 5>;

// Oldest first; the last bar is the day the figures are for.
strength_record ComputeStrength(std::span<const kline_bar> bars, const StrengthDays& days);
// From the security's local day bars with today's, adjusted for capital changes when HisViewTQ is on. All missing
// for an additional-market security.
strength_record ComputeStockStrength(StockIndex stock, const StrengthDays& days);

// Takes the benchmark's changes off (sign -1) or puts them back (+1), where both are known.
void ShiftByBenchmark(strength_record& record, const strength_record& benchmark, int sign);
