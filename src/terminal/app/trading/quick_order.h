// What a quick order proposes, from the book of a security.
#pragma once

#include "terminal/core/securities/records.h"

constexpr int kLastPriceLevel = 0;
constexpr int kBestBidLevel = 1;
constexpr int kBestAskLevel = 6;

struct QuickOrder {
    QString price;
    int quantity = 0; // 0 leaves it to the user
};

// A level without a price gives the last price, or else the previous close. With `wholeVolume`, the quantity is all
// that the book holds up to that level.
QuickOrder ProposeQuickOrder(const stock_code_record& record, const quote_snapshot& quote, int level, bool wholeVolume);
// "现价", "买一" ... "卖五".
QString PriceLevelName(int level);
