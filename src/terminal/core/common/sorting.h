// Comparisons that lists and rankings share.
#pragma once

#include "platform/gbk.h"
#include "terminal/core/securities/markets.h"

#include <cmath>
#include <utility>

// -1, 0 or 1. Values that differ by less than 0.00001 are equal.
inline int CompareFloat(float a, float b)
{
    return std::abs(a - b) < 0.00001F ? 0 : a > b ? 1 : -1;
}

struct ValueSortEntry {
    float value;
    StockIndex stock;
};

struct TextSortEntry {
    QString text;
    StockIndex stock;
};

// For std::sort: ascending, ties by stock index. A value that is not a number comes first.
inline bool CompareValueEntries(const ValueSortEntry& a, const ValueSortEntry& b)
{
    const auto key = [](const ValueSortEntry& entry) {
        return std::pair(std::isnan(entry.value) ? -INFINITY : entry.value, entry.stock);
    };
    return key(a) < key(b);
}

inline bool CompareTextEntries(const TextSortEntry& a, const TextSortEntry& b)
{
    const int order = CompareGbk(a.text, b.text);
    return order != 0 ? order < 0 : a.stock < b.stock;
}

// 1, 2, 3, 5, 8 ...
constexpr bool IsFibonacciNumber(int number)
{
    int64_t current = 1;
    for (int64_t previous = 1; current < number;)
        current += std::exchange(previous, current);
    return current == number;
}
