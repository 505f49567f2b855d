// Arithmetic that stays defined whatever a file or a server sends.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

constexpr int32_t WrappingAdd(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

// Converts like a cast, but a value out of range becomes the nearest limit, and NaN becomes 0.
template <std::integral To, typename From>
constexpr To Saturate(From value)
{
    constexpr To lowest = std::numeric_limits<To>::min();
    constexpr To highest = std::numeric_limits<To>::max();
    if constexpr (std::is_floating_point_v<From>)
        return std::isnan(value) ? 0 : value <= From(lowest) ? lowest : value >= From(highest) ? highest : To(value);
    else
        return std::cmp_less(value, lowest) ? lowest : std::cmp_greater(value, highest) ? highest : To(value);
}
