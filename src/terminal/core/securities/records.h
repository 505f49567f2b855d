// The records of a security, its quote, its bars and its capital changes, as they lie in files and in memory.
#pragma once

#include "platform/gbk.h"
#include "terminal/core/securities/markets.h"

#include <cstddef>
#include <cstdint>

// A price, an amount or a share count below this is "none".
constexpr float kMinPrice = 0.0001F;

constexpr int kStockCodeLength = 6;
constexpr int kDsStockCodeLength = 8;
// In GBK bytes. The additional markets' names may be twice as wide.
constexpr int kStockNameWidth = 8;

// Named after the fields of base.dbf. Shares are in units of 10,000, amounts in units of 10,000 yuan.
struct [[gnu::packed]] finance_figures {
    float zgb;    // total shares
    float gjg;    // state shares
    float fqrfrg; // founders' shares
    float frg;    // legal-person shares
    float bg;     // B shares
    float hg;     // H shares
    float zgg;    // staff shares
    float zzc;    // total assets
    float ldzc;   // current assets
    float gdzc;   // fixed assets
    float wxzc;   // intangible assets; a warrant's exercise ratio
    float cqtz;   // long-term investments
    float ldfz;   // current liabilities
    float cqfz;   // long-term liabilities
    float zbgjj;  // capital reserve
    float jzc;    // net assets
    float zysy;   // main revenue
    float zyly;   // main profit
    float qtly;   // receivables
    float yyly;   // operating profit
    float tzsy;   // investment income
    float btsy;   // operating cash flow
    float yywsz;  // total cash flow
    float snsytz; // inventory
    float lyze;   // profit before tax
    float shly;   // profit after tax
    float jly;    // net profit
    float wfply;  // undistributed profit
    float tzmgjz; // adjusted net assets a share; a warrant's exercise price
};
static_assert(sizeof(finance_figures) == 29 * 4);

struct [[gnu::packed]] base_information {
    int16_t region;      // 1 to 32
    int16_t industry;    // 1 to 52
    int32_t updateDate;  // 0 without base information
    int32_t listingDate; // 0 when unknown
    finance_figures finance;
    float reportMonths; // covered by the latest report: 3, 6, 9 or 12
};
static_assert(sizeof(base_information) == 132);

enum class MarketCategory : uint8_t { General, Domestic, HongKong, Futures, Forex, Index, Foreign, Custom, Sorted };

struct [[gnu::packed]] stock_code_record {
    GbkText<9> code;     // six characters; up to eight in the additional markets
    uint8_t priceDigits; // the scale of packed prices on the wire. For display there is GetPriceDecimals
    int16_t position;    // within its market; DS_INDEX_BASE + i in the additional markets
    float volumeUnit;    // shares a lot
    float amountFactor;
    float tradableShares; // in units of 10,000
    GbkText<17> name;     // eight bytes; up to sixteen in the additional markets
    uint8_t mark;
    uint32_t averageMinuteVolume; // of the recent days: the divisor of the volume ratio
    float statistics[5];          // of an index, from the market-statistics answer
    int16_t longShortSide;        // 1 long, 0 short
    float balancePrice;
    float stopPrice;
    float targetPrice;
    base_information base;
    uint8_t unused212[8];
    uint32_t activity;
    float riseSpeed;
    int16_t baseInfoChanges; // above 0 while the server has newer base information
    int16_t capitalChanges;  // likewise for the capital changes
    float prevClose;
    uint8_t market;
    MarketCategory category;
    uint8_t dsDecimals;
    uint16_t dsTimesIndex; // for CStockTable::GetDsMarketTimes
    GbkText<9> initials;   // of the name's pinyin, in upper case

    QString Code() const { return code.Text(); }
    QString Name() const { return name.Text(); }
    SecurityId Id() const { return {market, Code()}; }
    float ExerciseRatio() const { return base.finance.wxzc < kMinPrice ? 1 : base.finance.wxzc; }
    float ExercisePrice() const { return base.finance.tzmgjz; }
};
static_assert(sizeof(stock_code_record) == 250);
static_assert(offsetof(stock_code_record, base) == 80 && offsetof(stock_code_record, prevClose) == 232);

inline int GetRecordMarket(const stock_code_record* record)
{
    return record ? record->market : 0;
}

constexpr int kBookLevels = 5;

// Several words mean one thing for shares, another for indexes, bonds, funds or futures.
struct [[gnu::packed]] quote_snapshot {
    uint16_t activity;
    uint16_t unused2;
    float prevClose;
    float open;
    float high;
    float low;
    float last;
    union {
        int32_t stamp;          // sent back with the enhanced quote request
        uint32_t openingVolume; // futures
    };
    float lead; // an index's leading indicator
    uint32_t volume;
    uint32_t currentVolume; // of the last trade
    float amount;
    uint32_t innerVolume;
    uint32_t outerVolume;
    union {
        float tickChange;           // the price change of the last trade
        int32_t openInterestChange; // futures
    };
    union {
        float furtherPrice;    // an index's average, a bond's accrued interest, a fund's last net value x 100
        uint32_t openInterest; // futures
    };
    float bidPrice[kBookLevels]; // best first. An index has statistics in the book's places
    uint32_t bidVolume[kBookLevels];
    float askPrice[kBookLevels];
    uint32_t askVolume[kBookLevels];
    uint16_t flags;
    union {
        uint32_t tradeCount;
        float settlementPrice; // futures
    };
    union {
        float iopv;        // a fund's estimated unit value
        uint32_t hasExtra; // additional markets, on the wire only: a ds_quote_extra follows
    };

    // 0 up, 1 down, else level.
    int TradeDirection() const { return flags & 3; }
    // The shares beyond the whole lots of `volume`.
    int OddShares() const { return flags >> 6 & 0x7F; }
    float BondYield() const { return float(flags >> 2) * 0.01F; }
    uint16_t RisingCount() const { return uint16_t(bidVolume[0]); }
    uint16_t FallingCount() const { return uint16_t(askVolume[0]); }
    // What an index's average line is reckoned from, in its third ask price.
    float IndexBaseValue() const { return askPrice[2]; }
    float LastOrPrevClose() const { return last < kMinPrice ? prevClose : last; }
};
static_assert(sizeof(quote_snapshot) == 150);
static_assert(offsetof(quote_snapshot, bidPrice) == 60 && offsetof(quote_snapshot, flags) == 140);

// What the enhanced quote adds: levels 6 to 10, the whole book's totals, and the orders at the best prices.
struct [[gnu::packed]] quote_extra {
    static constexpr int kQueueLength = 50;

    float bidPrice[kBookLevels];
    uint32_t bidVolume[kBookLevels];
    float askPrice[kBookLevels];
    uint32_t askVolume[kBookLevels];
    float averageBid;
    float averageAsk;
    uint32_t totalBidVolume;
    uint32_t totalAskVolume;
    uint16_t bidOrderCount; // may be more than the queue holds
    uint16_t askOrderCount;
    uint16_t bidQueue[kQueueLength];
    uint16_t askQueue[kQueueLength];
};
static_assert(sizeof(quote_extra) == 300);

struct [[gnu::packed]] ds_futures_figures {
    float averagePrice;
    float prevSettlement;
    uint32_t unused8;
    int32_t prevOpenInterest;
    uint32_t unused16[2];
    float prevBasis;
    float basis;
    int32_t longOpening;
    union {
        int32_t longClosing;
        float averageMinuteVolume;
    };
    int32_t shortOpening;
    int32_t shortClosing;
};

struct [[gnu::packed]] ds_share_figures {
    float averagePrice;
    float priceEarnings;
    float yield;
    float marketValue;
    float yearHigh;
    float yearLow;
    float referencePrice;
    float referenceVolume;
    float premium;
    float leverage;
    float exercisePrice;
    float conversionRatio;
};

// What an additional market's quote adds.
struct [[gnu::packed]] ds_quote_extra {
    union {
        ds_futures_figures futures;
        ds_share_figures share;
    };
    GbkText<16> expiryDate;
    uint16_t bidOrders[kBookLevels];
    uint16_t askOrders[kBookLevels];
    uint8_t unused84;
    float spread;
    uint8_t unused89[4];
    int32_t unit;
    int32_t tradingDate; // 0 when absent
    uint8_t unused101[39];
};
static_assert(sizeof(ds_quote_extra) == 140 && offsetof(ds_quote_extra, tradingDate) == 97);

enum class KLINE_PERIOD { Min5, Min15, Min30, Min60, Day, Week, Month, Min1, MultiMinute, MultiDay, Quarter, Year };
constexpr int kPeriodCount = 12;

constexpr bool IsMinutePeriod(KLINE_PERIOD period)
{
    return period <= KLINE_PERIOD::Min60 || period == KLINE_PERIOD::Min1 || period == KLINE_PERIOD::MultiMinute;
}

struct kline_bar {
    int32_t date; // yyyymmdd, or a MinuteStamp in the minute periods
    float open;
    float high;
    float low;
    float close;
    float amount; // futures: the bits of the open interest
    uint32_t volume;
    uint16_t risingCount; // indexes only
    uint16_t fallingCount;

    // Month x 100 + day, and the minute of the day at which the bar ends.
    static constexpr int32_t MinuteStamp(int monthDay, int minute) { return (monthDay & 0xFFFF) | minute << 16; }
    int MonthDay() const { return uint16_t(date); }
    int Minute() const { return uint16_t(date >> 16); }

    bool operator==(const kline_bar&) const = default;
};
static_assert(sizeof(kline_bar) == 32);

enum class CapitalChange : uint8_t {
    Dividend = 1, // with bonus and rights shares
    BonusSharesListed,
    RestrictedSharesListed,
    StateSharesPlaced,
    CapitalChanged,
    NewIssue,
    Buyback,
    NewIssueListed,
    TransferredRightsListed,
    ConvertiblesListed,
    Split,
    ReverseSplit,
    CallWarrants,
    PutWarrants,
};

// The four values by type:
//   Dividend           a cash per ten shares, b price of the rights, c bonus shares per ten, d rights shares per ten
//   Split              c new shares for an old one
//   changes of capital a tradable and b total shares before, c tradable and d total shares after
struct [[gnu::packed]] capital_change_record {
    uint8_t market;
    GbkText<7> code;
    int32_t date;
    CapitalChange type;
    float a;
    float b;
    float c;
    float d;
};
static_assert(sizeof(capital_change_record) == 29);

// The start of hq_cache/szex.tnf and shex.tnf; the market's stock_code_records follow.
struct [[gnu::packed]] code_table_header {
    GbkText<40> host; // the quote server that delivered the table
    uint16_t port;
    int32_t date;
    int32_t stamp;
};
static_assert(sizeof(code_table_header) == 50);
