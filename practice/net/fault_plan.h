// Faults that a test has ordered, each waiting for the requests of one code.
#pragma once

#include <optional>
#include <vector>

namespace practice {

template <typename Kind>
class FaultPlan {
public:
    static constexpr int kAnyCode = -1;

    // Lets `after` requests of that code pass, then befalls the next `times`.
    void Add(Kind fault, int code, int times, int after) { m_planned.push_back({fault, code, times, after}); }

    // Counts one request, and tells what befalls it.
    std::optional<Kind> Take(int code)
    {
        std::optional<Kind> taken;
        for (Planned& planned : m_planned) {
            if (planned.times <= 0 || (planned.code != kAnyCode && planned.code != code))
                continue;
            if (planned.after > 0) {
                --planned.after;
            } else if (!taken) {
                --planned.times;
                taken = planned.fault;
            }
        }
        return taken;
    }

private:
    struct Planned {
        Kind fault;
        int code;
        int times;
        int after;
    };

    std::vector<Planned> m_planned;
};

} // namespace practice
