// The answers that carry a security's time series. Each decoder gives nothing for a body that is too short.
#pragma once

#include "terminal/core/caches/intraday_records.h"
#include "terminal/quote_session/protocol/quote_answers.h"

struct [[gnu::packed]] tick_by_tick_record {
    uint16_t time;  // seconds after 06:00
    uint32_t price; // ten-thousandths
    int32_t volume;
    int16_t value;

    int SecondOfDay() const { return time + 6 * 3600; }
};
static_assert(sizeof(tick_by_tick_record) == 12);

struct [[gnu::packed]] price_table_entry {
    int32_t price; // for IntToPrice
    uint32_t volume[3];
};
static_assert(sizeof(price_table_entry) == 16);

struct minute_day {
    MinuteSeries points{}; // all carry their minute; the first `count` their values
    int count = 0;
    float prevClose = 0; // of a past day only
};

// The records of a past day, and the day that the server took.
template <typename Record>
struct dated_series {
    int date = 0;
    std::vector<Record> records;
};

struct tick_by_tick_page {
    int32_t position = 0; // the server's, of the newest record
    std::vector<tick_by_tick_record> records;
};

struct market_statistics {
    std::array<float, 5> values;
    int8_t longShortSide;
    float balancePrice;
    float stopPrice;
    float targetPrice;
};

// What the packed form of a series depends on.
struct SeriesForm {
    int priceDigits = 2;
    bool isIndex = false;
    bool smallFund = false; // its minutes and past ticks carry the estimated value
    bool fundLike = false;  // its bars carry their last word
};

SeriesForm GetSeriesForm(const stock_code_record& stock);

// These take the count that precedes the records, and read on from the reader's position.
std::optional<minute_day> DecodeMinuteSeries(ByteReader& body, int count, const SeriesForm& form);
std::optional<std::vector<tick_trade>> DecodeTicks(ByteReader& body, int count, int room, const SeriesForm& form,
                                                   bool withTradeCount);
std::optional<std::vector<book_record>> DecodeBookRecords(ByteReader& body, int count, int room,
                                                          const SeriesForm& form);
std::optional<std::vector<price_table_entry>> DecodePriceTable(ByteReader& body, int count, int room,
                                                               const SeriesForm& form);

// These take a whole body. The pairs fill bidSum and askSum of the points.
std::optional<std::vector<minute_point>> DecodeValuePairs(ByteReader body, int room);
std::optional<std::vector<float>> DecodeRatioSeries(ByteReader body, int room, const SeriesForm& form);
std::optional<market_statistics> DecodeMarketStatistics(ByteReader body, const SeriesForm& form);
std::optional<std::vector<kline_bar>> DecodeBars(ByteReader body, const SeriesForm& form);
// Of an unscrambled body.
std::optional<tick_by_tick_page> DecodeTickByTick(ByteReader body, int room);
