// The records of a security's trading day. Times are minutes of the day.
#pragma once

#include "terminal/core/securities/records.h"

#include <array>

struct [[gnu::packed]] minute_point {
    int16_t minute;
    float price;
    float average;
    uint32_t volume;
    uint32_t bidSum; // indexes: rising securities
    uint32_t askSum; // indexes: falling securities
    union {
        float iopv;           // funds
        int32_t openInterest; // futures
    };
};
static_assert(sizeof(minute_point) == 26);

constexpr int kMinutePointsPerDay = 240;
using MinuteSeries = std::array<minute_point, kMinutePointsPerDay>;

struct [[gnu::packed]] tick_trade {
    int16_t minute;
    int32_t price;  // for IntToPrice
    int32_t volume; // indexes: the amount in units of 10,000
    int32_t count;  // of trades; small funds: the reference value x 1000
    int16_t kind;   // 0 bought, 1 sold, else neither. Futures: direction x 10000 + thousandths that close
};
static_assert(sizeof(tick_trade) == 16);

struct [[gnu::packed]] book_record {
    int16_t minute;
    float price;
    uint32_t volume;
    float bidPrice[kBookLevels];
    uint32_t bidVolume[kBookLevels];
    float askPrice[kBookLevels];
    uint32_t askVolume[kBookLevels];
    uint8_t unused90[8];
    uint16_t flags;
};
static_assert(sizeof(book_record) == 100);

// Kept as the server sends it.
struct big_order_record {
    uint8_t bytes[18];
};
