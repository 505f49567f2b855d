// What the price warnings, the formula warnings and the market radar watch for. LoadColumnFiles reads all of it.
#pragma once

#include "platform/gbk.h"

#include <array>
#include <cstdint>
#include <vector>

enum class WarnSound : int32_t { None, Speaker, File };
enum class TradeHint : uint8_t { None, Buy, Sell };
enum class RadarRange : uint8_t { AShares, OwnStocks, ScanList };

#pragma pack(push, 1)

struct price_warn_entry {
    GbkText<7> code;
    uint8_t market = 0;
    float upperPrice = 0; // 0 when not used
    float lowerPrice = 0;
    TradeHint upperHint = TradeHint::None;
    TradeHint lowerHint = TradeHint::None;
    uint8_t spare[6] = {};
};
static_assert(sizeof(price_warn_entry) == 24);

// A new one is a free slot.
struct formula_warn_condition {
    static constexpr int kPeriodCount = 12;

    int32_t formulaIndex = -1;
    int32_t enabled = 0;
    GbkText<50> name;
    float parameters[6] = {};
    int32_t period = 5; // a position in the period menu, where 5 is day bars

    bool IsFree() const { return formulaIndex == -1; }
};
static_assert(sizeof(formula_warn_condition) == 86);

// Ratios are fractions, not per cent.
struct radar_options {
    int32_t volumeRatio = 40;
    int32_t volumeRatioOn = 1;
    float rise = 0.05f;
    int32_t riseOn = 1;
    float fall = 0.05f;
    int32_t fallOn = 1;
    float bigAmount = 1500000; // yuan
    int32_t bigAmountOn = 1;
    float tradeChange = 0.012f; // of a single trade
    int32_t tradeChangeOn = 1;
    float bigVolumeShare = 0.001f; // of the tradable shares
    int32_t bigVolumeOn = 1;
    int32_t lowOpenLongRiseOn = 1;
    int32_t highOpenLongFallOn = 1;
    int32_t priceLimitOn = 1;
    int32_t reserved = 1;
    int32_t newHighOn = 0;
    int32_t newLowOn = 0;
    int32_t bigBidOn = 1;
    int32_t bigAskOn = 1;
    int32_t popUp = 1;
    int32_t minuteVolumeOn = 1;
    int32_t minuteVolumeMinutes = 5;
    int32_t minuteVolumeTimes = 3; // big trades within those minutes
    WarnSound sound = WarnSound::Speaker;
    GbkText<80> soundFile;
};
static_assert(sizeof(radar_options) == 180);

struct warn_options {
    WarnSound sound = WarnSound::Speaker;
    int32_t popUp = 1;
    GbkText<80> soundFile;
    RadarRange radarRange = RadarRange::AShares;
    uint8_t spare[99] = {};
};
static_assert(sizeof(warn_options) == 188);

struct radar_scan_entry {
    GbkText<7> code;
    uint8_t market = 0;
    uint8_t spare[16] = {};
};
static_assert(sizeof(radar_scan_entry) == 24);

#pragma pack(pop)

constexpr int kMaxPriceWarnings = 2000;

inline std::vector<price_warn_entry> g_priceWarnList;
inline std::array<formula_warn_condition, 20> g_formulaWarnTable;
inline radar_options g_radarOptions;
inline warn_options g_warnOptions;
inline std::vector<radar_scan_entry> g_radarScanList;
