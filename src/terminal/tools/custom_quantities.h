// The quantities that custom and combined selections compare with a number: base and financial figures, figures of
// the live quote, days since the listing and five indicator values.
#pragma once

#include "libs/formula/calc_data.h"
#include "terminal/core/securities/records.h"

#include <optional>
#include <span>

enum class QuantityTab : int16_t { Base, Quote, Other };
constexpr const char* kQuantityTabNames[] = {"基本资料", " 行情", "其它条件"};

struct custom_quantity {
    const char* name;
    int16_t id;
    QuantityTab tab;
    bool whole; // compared as a whole number
    const char* unit;
};

// A tab's entries follow each other, the first tab first.
std::span<const custom_quantity> CustomQuantities();
const custom_quantity* FindQuantity(int id);

struct QuantitySource {
    const stock_code_record& record;
    const quote_snapshot& quote;
    StockIndex stock;
    bool adjust = false; // for the indicator values
    // The combined selection: the per-share figures have no value without shares, rather than 0.
    bool perShareNeedsShares = false;
    // When not empty, the quote figures are those of the last of these bars, the day tested, rather than the live
    // quote's.
    std::span<const calc_bar> history = {};
};
// Nothing when the security does not have it, such as the price of a security that has not traded today.
std::optional<double> QuantityValue(int id, const QuantitySource& source);
