// Chance without memory: the same seed, subject and index always give the same throws, in whatever order they are
// asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace practice {

class Dice {
public:
    // Keeps apart the throws that one seed makes for different ends.
    enum Subject { Identity, Trend, Level, Activity, Move, Opening, Path, Side, Depth, Accounts, Payout, Story };

    Dice(uint64_t seed, Subject subject, int64_t index = 0)
        : m_state(seed * 0xD1342543DE82EF95 + uint64_t(subject) * 0xA0761D6478BD642F +
                  uint64_t(index) * 0xE7037ED1A0B428DB)
    {}

    // SplitMix64.
    uint64_t Bits()
    {
        uint64_t bits = m_state += 0x9E3779B97F4A7C15;
        bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
        bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
        return bits ^ bits >> 31;
    }
    // Strictly between 0 and 1.
    double Unit() { return (double(Bits() >> 12) + 0.5) * 0x1p-52; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    int Below(int count) { return int(Bits() % uint64_t(count)); }
    // Nearly normal, with mean 0 and deviation 1, and never beyond 3.5.
    double Bell()
    {
        const uint64_t bits = Bits();
        const uint64_t sum = (bits & 0xFFFF) + (bits >> 16 & 0xFFFF) + (bits >> 32 & 0xFFFF) + (bits >> 48);
        return (double(sum) - 131070) / 37837;
    }
    template <typename Choices>
    auto OneOf(const Choices& choices)
    {
        return choices[Below(int(std::size(choices)))];
    }

private:
    uint64_t m_state;
};

} // namespace practice
