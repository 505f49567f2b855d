// The last intraday data received, so that charts and lists have something to show at once, and offline.
// What is missing or damaged reads as not cached, and a failed write goes unreported.
#pragma once

#include "terminal/core/caches/intraday_records.h"

#include <optional>
#include <span>
#include <vector>

constexpr int kCachedTicks = 180;
constexpr int kCachedBookRecords = 20;
constexpr int kMaxBigOrders = 500;

// For a new code table of `count` securities: starts today's three caches of the market, which follow its order.
bool ResetIntradayCaches(int market, int count);

// Today's data. Nothing is written before ResetIntradayCaches has made the files.
std::optional<MinuteSeries> ReadMinuteCache(const stock_code_record* record);
std::vector<tick_trade> ReadTickCache(const stock_code_record* record);
std::vector<book_record> ReadTickStatCache(const stock_code_record* record);
// Each keeps as many of the first records as there is room for.
void WriteMinuteCache(const stock_code_record* record, std::span<const minute_point> points);
void WriteTickCache(const stock_code_record* record, std::span<const tick_trade> ticks);
void WriteTickStatCache(const stock_code_record* record, std::span<const book_record> records);

// An entry of zst_cache/<market><code>.zst.
struct [[gnu::packed]] history_minute_day {
    int32_t date;
    uint32_t value; // came with the series: the bits of the previous close
    MinuteSeries points;
    uint8_t unused[260];
};
static_assert(sizeof(history_minute_day) == 6508);

std::optional<history_minute_day> ReadMinuteCache(const stock_code_record* record, int date);
// A day that is there already stays as it is.
void WriteMinuteCache(const stock_code_record* record, int date, uint32_t value, std::span<const minute_point> points);

// All ticks of a past day. The last 1000 days written in this run are remembered.
std::optional<std::vector<tick_trade>> ReadHistoryTickCache(const stock_code_record* record, int date);
void WriteHistoryTickCache(const stock_code_record* record, int date, std::span<const tick_trade> ticks);
// Forgets the minute series and the ticks of all past days.
void ClearHistoryCaches();

bool SaveBigOrderList(std::span<const big_order_record> records);
std::vector<big_order_record> LoadBigOrderList();
