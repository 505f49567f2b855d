// The conditions of the custom selection, as it keeps them in memory and in .cus files.
#pragma once

#include "terminal/tools/custom_quantities.h"
#include "terminal/tools/scheme_files.h"

#include <bit>

enum CustomComparison : int32_t { kGreater = 0, kEqual = 1, kLess = 2 };

// One condition, in memory and in .cus files.
struct [[gnu::packed]] custom_condition {
    int16_t quantity; // the catalogue's id
    int32_t comparison;
    uint32_t value; // the bits of a float, or of an int32 for a whole-number quantity
    GbkText<50> text;

    double Value(const custom_quantity& quantity) const
    {
        const uint32_t bits = value; // a copy: std::bit_cast takes a reference, and the record is packed
        return quantity.whole ? double(std::bit_cast<int32_t>(bits)) : double(std::bit_cast<float>(bits));
    }
};
static_assert(sizeof(custom_condition) == 60);

constexpr size_t kMaxCustomConditions = 50;
std::optional<SchemeFile<custom_condition>> ParseCustomFile(QByteArrayView bytes);
