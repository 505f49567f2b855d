// Figures that accompany a day's prices: those of indexes, funds, bonds and futures, and the common ratios.
#pragma once

#include "practice/market/trading_day.h"

namespace practice {

struct Breadth {
    int rising = 0;
    int falling = 0;
};
// How many of an exchange's securities rise and fall when its index has changed so much. An estimate, so that a
// page of index bars need not price the whole market for each of them.
Breadth BreadthAt(double indexChange, int securities);

// An index without weights, which the chart draws beside it.
double LeadingIndex(double previousClose, double price, double average);
// Above zero while buyers push an index up: its change over the last minutes, per thousand.
double LongShort(double price, double earlierPrice);
constexpr int kLongShortMinutes = 3;

// What a share of a listed fund is worth at that price.
double UnitValue(const TradingDay& day, double price);
double AccruedInterest(const Security& bond, int date);
// In per cent.
double YieldOf(const Security& bond, double price);
// The shares beyond the whole lots of a day's volume, for a security whose volume counts lots of shares.
int OddShares(const Security& security, const Bar& day);
// Contracts open after the day's trades so far.
int OpenInterest(const Security& future, const Bar& sinceOpen);

double UsualMinuteVolume(const Security& security, int day);
double VolumeRatio(const TradingDay& day);

// Of the five best levels.
struct BookTotals {
    int64_t bids = 0;
    int64_t asks = 0;

    // From -100, all sellers, to 100.
    double Imbalance() const { return bids + asks > 0 ? double(bids - asks) * 100 / double(bids + asks) : 0; }
};
BookTotals TotalsOf(const Book& book);

// Above the day's average one is long, below it short.
struct Stance {
    bool isLong = false;
    double balance = 0;
    double target = 0;
    double stop = 0;
};
Stance StanceOf(const TradingDay& day);

} // namespace practice
