// What the formula calculator, selection plug-ins and their host exchange. Plug-ins rely on these layouts.
#pragma once

#include "platform/gbk.h"

#include <bit>
#include <cstdint>

// The bits of an output, float or integer, that has no value.
constexpr uint32_t CALC_NO_VALUE = 0xF8F8F8F8;
constexpr float kCalcNoFloat = std::bit_cast<float>(CALC_NO_VALUE);

constexpr bool HasCalcValue(float value)
{
    return std::bit_cast<uint32_t>(value) != CALC_NO_VALUE;
}

// A bound of a request. Year 0 leaves that end open.
struct tag_NTime {
    int16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint8_t spare = 0;

    static constexpr tag_NTime FromDate(int yyyymmdd)
    {
        return {int16_t(yyyymmdd / 10000), uint8_t(yyyymmdd / 100 % 100), uint8_t(yyyymmdd % 100)};
    }
    constexpr int Date() const { return year * 10000 + month * 100 + day; }
    constexpr bool IsEmpty() const { return year == 0; }
};
static_assert(sizeof(tag_NTime) == 8);

// Codes 0 to 11 ask for `count` calc_bar of that period.
enum CalcRequest : int16_t {
    CALC_LAST_PERIOD = 11,
    CALC_EXDAY = 20,          // `count` extra-day records of 32 bytes
    CALC_CAPITAL = 103,       // calc_capital at the start date, or at `count` int32 dates that `extra` points to
    CALC_QUOTE = 104,         // calc_quote
    CALC_FINANCE = 105,       // calc_finance
    CALC_SECURITY_LIST = 106, // a uint16 count, then calc_security entries
    CALC_CATEGORIES = 107,    // 107 to 112: calc_sector_head, then the calc_security entries of each sector
    CALC_REGIONS = 108,
    CALC_INDUSTRIES = 109,
    CALC_CONCEPTS = 110,
    CALC_USER_SECTORS = 111,
    CALC_COMBINATIONS = 112,
    CALC_FETCH_QUOTES = 120,    // asks the server for the quotes of `count` calc_code; `extra` is the purpose
    CALC_PRICE_LIMITS = 121,    // calc_price_limits
    CALC_DATA_STATE = 122,      // calc_data_state
    CALC_ELAPSED_MINUTES = 130, // uint16
};

// As the count: asks for the number of records or the size of the answer.
constexpr int16_t CALC_ASK_SIZE = -1;
// As `extra` of a request for bars: merges each rising or falling run into one bar.
constexpr uintptr_t CALC_TREND_RUNS = 100;
constexpr int32_t CALC_UNKNOWN_SECURITY = -1;

// The host's data service. `adjust` asks for prices adjusted for capital changes.
using CalcDataCallback = int32_t (*)(const char* code, int16_t market, int16_t request, void* buffer, int16_t count,
                                     tag_NTime start, tag_NTime end, uint8_t adjust, uintptr_t extra);

struct [[gnu::packed]] calc_time {
    int16_t year; // 0 in minute bars
    uint8_t month, day, hour, minute, second;

    constexpr int Date() const { return year * 10000 + month * 100 + day; }
};

struct [[gnu::packed]] calc_bar {
    calc_time time;
    float open, high, low, close, amount;
    uint32_t volume;
    uint16_t rising, falling; // day-based bars of indexes, from 1997
};
static_assert(sizeof(calc_bar) == 35);

struct [[gnu::packed]] calc_tick {
    calc_time time;
    float price;
    uint32_t volume;
    uint32_t unused;
    uint16_t flags;
};
static_assert(sizeof(calc_tick) == 21);

struct [[gnu::packed]] calc_quote {
    struct [[gnu::packed]] Book {
        static constexpr int kLevels = 3;

        float bestBid, bestAsk;
        float bidPrice[kLevels];
        uint32_t bidVolume[kLevels];
        float askPrice[kLevels];
        uint32_t askVolume[kLevels];
    };
    struct [[gnu::packed]] Index {
        float lead, furtherPrice;
        uint32_t rising, falling;
        float statistics[5];
    };

    uint16_t activity;
    float prevClose, open, high, low, last;
    uint32_t volume, currentVolume;
    float amount;
    uint32_t innerVolume, outerVolume;
    float tickChange;
    uint8_t direction;
    union {
        Book book;
        Index index;
    };
};
static_assert(sizeof(calc_quote) == 103);

// Shares are counted singly and money in yuan.
struct [[gnu::packed]] calc_finance {
    // The places in `figures`, named after the fields of the base-information table.
    // clang-format off
    enum Figure {
        ZGB, GJG, FQRFRG, FRG, BG, HG, ZGG, ZZC, LDZC, GDZC, WXZC, CQTZ, LDFZ, CQFZ,
        ZBGJJ, JZC, ZYSY, ZYLY, QTLY, YYLY, TZSY, BTSY, YYWSZ, SNSYTZ, LYZE, SHLY, JLY, WFPLY, kFigureCount
    };
    // clang-format on
    struct [[gnu::packed]] PerShare {
        float undistributedProfit, earnings, capitalReserve;
    };
    struct [[gnu::packed]] Warrant {
        float gearing, intrinsicValue, premium;
    };

    GbkText<9> name;
    int16_t volumeUnit;
    uint32_t averageMinuteVolume;
    float statistics[5]; // of an index; the third is not given
    int16_t longShortSide;
    float balancePrice, stopPrice, targetPrice;
    float tradableShares;
    int32_t listingDate;
    int16_t region, industry;
    float figures[kFigureCount];
    float adjustedNetAssetsPerShare;
    float returnOnEquity; // per cent
    union {
        PerShare perShare;
        Warrant warrant;
    };
    float netAssetsPerShare;
    float equityRatio;
};
static_assert(sizeof(calc_finance) == 201);

struct [[gnu::packed]] calc_code {
    uint8_t market;
    GbkText<6> code;
};

struct [[gnu::packed]] calc_security {
    calc_code id;
    GbkText<8> name;
};
static_assert(sizeof(calc_security) == 15);

struct [[gnu::packed]] calc_sector_head {
    static constexpr size_t kMaxSectors = 100;

    uint8_t count;
    GbkText<20> names[kMaxSectors];
    uint16_t sizes[kMaxSectors];
};
static_assert(sizeof(calc_sector_head) == 2201);

struct [[gnu::packed]] calc_capital {
    float totalShares, tradableShares;
};

struct [[gnu::packed]] calc_price_limits {
    float reference; // given by the caller
    float upper, lower;
};

struct [[gnu::packed]] calc_data_state {
    uint8_t offline;
    int32_t dataDate;
    uint8_t connected;
    GbkText<10> loginText; // this terminal leaves it empty
    uint8_t unused[80];
};
static_assert(sizeof(calc_data_state) == 96);
