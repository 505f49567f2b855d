// The trade events of a parameter test: what the trade detail lists and the performance chart draws.
#pragma once

#include "libs/formula/calc_data.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

enum TestTradeKind : int16_t {
    TRADE_SELL = 0,
    TRADE_BUY = 1,
    TRADE_CLOSE_OUT = -1, // the position still open on the last bar
    TRADE_SIGNAL = 3,     // a bar where a condition held
};

struct [[gnu::packed]] test_trade_record {
    int32_t stock = -1; // -1 in the records of a condition
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int16_t kind = TRADE_SIGNAL;
    float price = 0;      // the bar's close
    int32_t quantity = 0; // bought, or the whole position sold
    float profit = 0;     // yuan, after fees, of the whole position
    float profit_pct = 0;
    float best_pct = 0; // at the highest high since the position's last buy
    float worst_pct = 0;

    bool ClosesPosition() const { return kind == TRADE_SELL || kind == TRADE_CLOSE_OUT; }
    int Date() const { return year * 10000 + month * 100 + day; }
    void SetTime(const calc_time& time);
};
static_assert(sizeof(test_trade_record) == 37);

// The trades of all tested securities, for the performance chart.
struct ChartTrades {
    std::vector<test_trade_record> all;                // securities in list order, each in bar order
    std::multimap<int, test_trade_record> closedByDay; // every closing trade, by day, in the order added

    void Add(std::span<const test_trade_record> trades);
    void Clear();
    bool HasTrades() const { return !all.empty() && !closedByDay.empty(); }
};
