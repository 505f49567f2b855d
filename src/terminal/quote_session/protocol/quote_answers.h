// The answers that carry quotes and rankings. Each decoder gives nothing for a body that is too short.
#pragma once

#include "terminal/core/securities/records.h"
#include "terminal/quote_session/protocol/wire.h"

#include <array>

// The packed prices of a security count units of its last decimal, but never coarser than hundredths.
class PriceScale {
public:
    explicit PriceScale(int digits);
    float operator()(int64_t units) const { return float(double(units) / m_unitsPerYuan); }

private:
    double m_unitsPerYuan = 100;
};

struct QuoteForm {
    bool fiveLevels = true; // else three
    bool trailer = false;   // the trade count and a fund's estimated value
};

struct quote_list_entry {
    SecurityId security;
    quote_snapshot quote{};
    stock_code_record* record = nullptr; // null when the security table does not hold it
};

struct enhanced_quote_entry : quote_list_entry {
    quote_extra extra{};
};

// With the columns that only the quote lists show.
struct grid_quote_entry : quote_list_entry {
    int8_t longShortSide = 0;
    float balancePrice = 0;
    float stopPrice = 0;
    float targetPrice = 0;
    float riseSpeed = 0;
    uint16_t activity = 0;
};

struct day_quote_record {
    SecurityId security;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    uint32_t volume = 0;
    float amount = 0;
    stock_code_record* record = nullptr;
};

// One record, from the reader's position on.
quote_list_entry DecodeQuoteEntry(ByteReader& body, QuoteForm form);

std::optional<std::vector<quote_list_entry>> DecodeQuoteList(ByteReader body, QuoteForm form, int room);
// Of an unscrambled body.
std::optional<std::vector<enhanced_quote_entry>> DecodeEnhancedQuotes(ByteReader body, int room);
std::optional<std::vector<grid_quote_entry>> DecodeGridQuotes(ByteReader body);
std::optional<std::vector<day_quote_record>> DecodeDayQuotes(ByteReader body);

struct ranking_entry {
    SecurityId security;
    float price = 0;
    float value = 0; // by which the list is ranked
};
using ranking_list = std::vector<ranking_entry>;
using Rankings = std::array<ranking_list, 9>;

// At most twenty a list, and only securities that the table holds with a previous close.
std::optional<Rankings> DecodeRankings(ByteReader body);

struct popularity_entry {
    StockIndex stock = kNoStock;
    uint32_t value = 0;
};

struct online_popularity {
    uint32_t usersNow = 0;
    uint32_t usersToday = 0;
    int32_t secondOfDay = 0; // when the server counted
    QString serverName;
    std::vector<popularity_entry> watchedNow;
    std::vector<popularity_entry> watchedLong;
    std::vector<popularity_entry> neglectedNow;
    std::vector<popularity_entry> neglectedLong;
    QString text;
    // False when a list names a security that the table does not hold. That list and those after it are empty.
    bool complete = true;
};

std::optional<online_popularity> DecodeOnlinePopularity(ByteReader body);

// The rankings of the deep-quote service travel as these records. Volumes are in shares.
struct [[gnu::packed]] order_size_entry {
    GbkText<kCodeWidth> code;
    float orderVolume;
    float tradedVolume;
};

struct [[gnu::packed]] single_cancel_entry {
    GbkText<kCodeWidth> code;
    uint8_t unused6[2];
    float volume;
    float price;
};

struct [[gnu::packed]] total_cancel_entry {
    GbkText<kCodeWidth> code;
    float volume;
};

constexpr int kDeepRankingRows = 10;

template <typename Entry>
struct two_sided_ranking {
    std::array<Entry, kDeepRankingRows> sell;
    std::array<Entry, kDeepRankingRows> buy;
};
static_assert(sizeof(two_sided_ranking<order_size_entry>) == 280);
static_assert(sizeof(two_sided_ranking<single_cancel_entry>) == 320);
static_assert(sizeof(two_sided_ranking<total_cancel_entry>) == 200);

struct [[gnu::packed]] industry_entry {
    GbkText<8> code;
    float amount;
};

struct [[gnu::packed]] industry_stock_entry {
    GbkText<kCodeWidth> code;
    float amount;
};

struct industry_turnover_ranking {
    float marketAmount;
    std::array<industry_entry, kDeepRankingRows> industries;
    std::array<std::array<industry_stock_entry, 5>, kDeepRankingRows> leaders; // of each of those industries
};
static_assert(sizeof(industry_turnover_ranking) == 624);
