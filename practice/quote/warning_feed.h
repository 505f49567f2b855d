// The warnings that the server finds over the whole market: a few by itself every hour, and those that a test raises.
#pragma once

#include "practice/market/market.h"

#include <vector>

namespace practice {

enum class WarningCondition { FastRise = 1, FastFall, NewHigh, HeavyVolume };

struct Warning {
    int number = 0; // rises with every warning
    WarningCondition condition = WarningCondition::FastRise;
    int date = 0;
    int second = 0;
    const Security* security = nullptr;
};

class WarningFeed {
public:
    explicit WarningFeed(const Market& market) : m_market(market) {}

    void Raise(const Security& security, WarningCondition condition);
    // Off, there are only those that were raised.
    void SetAutomatic(bool on) { m_automatic = on; }

    // In the order of their numbers.
    std::vector<Warning> OfDay(int day) const;
    // Of today; 0 when there is none.
    int NewestNumber() const;

private:
    const Market& m_market;
    bool m_automatic = true;
    std::vector<Warning> m_raised;
};

} // namespace practice
