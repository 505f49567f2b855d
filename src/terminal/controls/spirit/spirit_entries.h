// The candidates of the keyboard spirit, as it lists them.
#pragma once

#include "terminal/core/input/typed_input.h"
#include "terminal/core/securities/markets.h"

struct SpiritEntry {
    QString key; // a code or a shortcut
    QString name;
    QString kind;
};

SpiritEntry DescribeMatch(const TypedMatch& match);
// kNoStock for what is no security.
StockIndex StockOfMatch(const TypedMatch& match);
