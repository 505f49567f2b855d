// Closing prices, day volumes and payouts. Any day is computed from the seed alone, in constant time.
#pragma once

#include "practice/market/security.h"

#include <vector>

namespace practice {

// How a day will have gone by its close.
struct DayOutline {
    double previousClose = 0; // less the payout on an ex-dividend day
    double open = 0;
    double close = 0;
    double swing = 0; // deviation of the price over the day, in money
    int64_t volume = 0;
    double amountScale = 1; // over price x volume x lot value, for an index that tells its exchange's turnover
};

struct Payout {
    int day = 0;
    double cashPerTen = 0;
    int bonusPerTen = 0;
};

// Every sixteenth close is an anchor, read off slow waves. The days between walk from one anchor to the next.
class History {
public:
    explicit History(uint64_t seed);

    DayOutline Outline(const Security& security, int day) const;
    // The volume around which the days of that week lie.
    static double TypicalVolume(const Security& security, int day);
    // Oldest first.
    std::vector<Payout> Payouts(const Security& security, int firstDay, int lastDay) const;

private:
    double Trend(int industry, int day) const;
    double Level(const Security& security, int anchor) const;
    double AnchorPrice(const Security& security, int anchor) const;

    uint64_t m_seed;
    int m_usualDay;
    mutable std::vector<std::vector<float>> m_trends; // by industry and day; 0 until computed
};

} // namespace practice
