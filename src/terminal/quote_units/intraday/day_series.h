// A security's minutes of one trading day: how they are fetched, made gapless, and kept up with the quote.
// A `date` of 0 means today's live data.
#pragma once

#include "terminal/core/caches/intraday_records.h"
#include "terminal/core/securities/ds_markets.h"

#include <optional>
#include <span>
#include <vector>

// Room for a market that trades around the clock.
constexpr int kMaxMinutesPerDay = 1500;

struct DaySeries {
    float prevClose = 0;
    std::vector<minute_point> points; // each carries the minute at which it ends; an index's volume is in 10,000 yuan

    int Count() const { return int(points.size()); }
};

// From the points as a server or a cache gives them.
DaySeries MakeDaySeries(const stock_code_record& stock, float prevClose, std::span<const minute_point> points);

// Stamp the request first.
bool RequestDay(const stock_code_record& stock, int date);
DaySeries ReadDay(const stock_code_record& stock, int date);
// Online, today's series only when the cache has every minute so far.
std::optional<DaySeries> ReadCachedDay(const stock_code_record& stock, int date);

// For a unit that cannot wait for its host's next refresh. The quote goes into the table.
bool RequestLiveQuote(const stock_code_record& stock);
void ReadLiveQuote(const stock_code_record& stock);

// The trading minutes begun today.
int ElapsedMinutes(const stock_code_record& stock);
// Adds the minutes that have begun, and puts the table's quote into the last one.
void FollowQuote(const stock_code_record& stock, DaySeries& today);

// So far, in the unit of a minute's or a tick's volume.
int64_t DayVolume(const stock_code_record& stock, const quote_snapshot& quote);
// Null in Shenzhen and Shanghai.
const ds_trading_times* FindDsTimes(const stock_code_record& stock);

// The newest page of day bars that is at hand without a request.
std::vector<kline_bar> ReadKnownDayBars(const stock_code_record& stock);
// The weekday before, when the bars do not tell.
int FindPrevTradingDate(std::span<const kline_bar> bars, int date);
// 0 when nothing at hand tells it.
float FindPrevClose(const stock_code_record& stock, int date);
