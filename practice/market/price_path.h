// The trades of one whole day. A stretch of the day halves into two that add up to it exactly, so the total of
// any range of steps takes a dozen halvings, and quotes, ticks, minutes and bars cannot disagree.
#pragma once

#include "practice/market/dice.h"
#include "practice/market/history.h"

#include <array>

namespace practice {

// All zero when nothing was traded.
struct Bar {
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double amount = 0;
    int64_t volume = 0;   // lots
    double buyVolume = 0; // about how much of it buyers initiated

    void Append(const Bar& later);
};

class PricePath {
public:
    PricePath(const Security& security, int day, const DayOutline& outline);

    // Steps from `begin` up to but not including `end`.
    Bar Between(int begin, int end) const;
    double LotValue() const { return m_lotValue; }

private:
    struct Knot {
        int step = 0;
        double price = 0;
    };
    // Prices here are neither rounded nor held within the limits.
    struct Stretch {
        Knot first, last, high, low;
        int64_t volume = 0;
        double amount = 0;
    };
    static constexpr int kSlots = 16;

    std::array<Stretch, 2> Halve(const Stretch& whole) const;
    Knot PriceAt(const Stretch& whole, Knot before, int step, Dice& dice) const;
    Stretch Join(Knot first, Knot last, const Stretch& whole, Dice& dice) const;
    Knot DrawExtreme(Knot first, Knot last, double direction, double bound, int takenStep, Dice& dice) const;
    double Busyness(const Stretch& stretch, Dice& dice) const;
    double RoughAmount(const Stretch& stretch) const;
    double Shown(double price) const;
    void Collect(const Stretch& stretch, int begin, int end, double buyShare, Bar& total) const;

    const Security* m_security;
    double m_lotValue; // amount = price x volume x lot value
    uint64_t m_seed;
    int m_steps;
    double m_variance; // of one step
    double m_floor;
    double m_ceiling;
    std::array<Stretch, kSlots> m_slots;
};

} // namespace practice
