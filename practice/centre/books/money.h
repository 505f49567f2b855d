// Money as the centre keeps it, and the arithmetic that a customer's figures go through.
#pragma once

#include <QString>

#include <cstdint>
#include <limits>

namespace practice::centre {

// Prices and amounts, in thousandths.
using Money = int64_t;
constexpr Money kYuan = 1000;

Money ParseMoney(const QString& text);
QString MoneyText(Money amount, int decimals = 2);

// A price times a count, or an amount times a rate. A product beyond 64 bits stops at the nearest limit instead of
// wrapping: it is then more than any account holds, and is refused as such rather than booked with the wrong sign.
constexpr int64_t Times(int64_t a, int64_t b)
{
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// A sum of such figures, which stops at the limits in the same way.
constexpr int64_t Plus(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// The part of a figure that belongs to `part` of `whole` (the cost of some of a holding's shares, the units that
// shares are worth), rounded towards zero; the product is worked out in 128 bits, so it cannot wrap. 0 of nothing.
constexpr int64_t ShareOf(int64_t figure, int64_t part, int64_t whole)
{
    if (whole == 0)
        return 0;
    const __int128 share = __int128(figure) * part / whole;
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
    return share > highest ? highest : share < lowest ? lowest : int64_t(share);
}

} // namespace practice::centre
