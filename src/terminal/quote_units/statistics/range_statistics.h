// The figures of the trade ticks in a range of time, which may span several days.
#pragma once

#include "terminal/core/caches/intraday_records.h"
#include "terminal/core/time/sessions.h"

#include <map>
#include <optional>
#include <span>
#include <vector>

struct RangePoint {
    int daysBack = 0;
    int minute = 0; // of the day

    RangePoint Moved(int minutes) const { return {daysBack, minute + minutes}; }
};

// Both ends belong to it.
struct TickRange {
    RangePoint start;
    RangePoint end;
    std::vector<int> dates; // by days back

    bool Holds(int daysBack, int minute) const;
    int TradingMinutes(const SessionTable& sessions) const;
};

// By days back, each oldest first.
using TicksByDay = std::map<int, std::vector<tick_trade>>;

struct TradeTally {
    int64_t count = 0;
    int64_t volume = 0;

    void Add(const tick_trade& tick)
    {
        ++count;
        volume += tick.volume;
    }
};

// All trades, and those that the buyer or the seller began.
struct SidedTally {
    TradeTally all, bought, sold;

    void Add(const tick_trade& tick);
};

struct BigOrder {
    int date;
    tick_trade tick;
};

// Prices are the ticks' integers.
struct RangeStatistics {
    int startPrice = 0;
    int endPrice = 0;
    int high = 0;
    int low = 0;
    double priceVolumeSum = 0;
    SidedTally trades;
    SidedTally bigTrades;
    std::vector<BigOrder> bigOrders; // newest first
    std::map<int, SidedTally> priceLevels;

    // Big and small purchases, big and small sales, and the rest. Needs some volume.
    std::array<int, 5> PieDegrees() const;
};

// A trade of `bigVolume` or more is a big order.
RangeStatistics CountTicks(const TickRange& range, const TicksByDay& days, std::optional<int> bigVolume);
