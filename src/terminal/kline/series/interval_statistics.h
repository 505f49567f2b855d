// What a range of bars comes to.
#pragma once

#include "terminal/core/securities/records.h"

#include <span>

// Positions of bars; both belong to it.
struct BarRange {
    int first;
    int last;

    bool operator==(const BarRange&) const = default;
};

// A figure that cannot be had is empty.
struct interval_texts {
    QString start;
    QString end;
    QString open;
    QString high;
    QString low;
    QString close;
    QString volume;
    QString amount;
    QString average;
    QString change;
    QString amplitude;
    QString turnover;
    QString count;
};

interval_texts ComputeInterval(const stock_code_record& record, KLINE_PERIOD period, std::span<const kline_bar> bars,
                               BarRange range);

// The day-based bars between two dates. Never empty: it shrinks to one bar when none lies between them.
BarRange FindInterval(std::span<const kline_bar> bars, int startDate, int endDate);
