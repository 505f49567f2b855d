// What the clients of a quote server look at: every request that names a security counts as a look at it.
#pragma once

#include "practice/market/calendar.h"

#include <deque>
#include <map>

namespace practice {

struct Security;

class Attention {
public:
    // Looks within this many seconds count as current.
    static constexpr int kRecentSeconds = 600;

    void Note(const Security& security, const Moment& now);
    int Recent(const Security& security, const Moment& now) const;
    int Total(const Security& security) const;

private:
    struct Looks {
        int total = 0;
        std::deque<Moment> recent; // oldest first
    };
    std::map<const Security*, Looks> m_looks;
};

} // namespace practice
