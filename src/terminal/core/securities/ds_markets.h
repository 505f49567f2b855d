// The additional markets: their table and groups, and the cached lists that the login refreshes.
#pragma once

#include "terminal/core/securities/records.h"

#include <optional>
#include <span>
#include <vector>

struct [[gnu::packed]] ds_market_entry {
    MarketCategory category;
    GbkText<32> name;
    uint8_t market;
    uint8_t unused34[20];
    uint8_t priceDecimals; // 0: each security has its own
    int16_t timeShift;     // minutes that its clock is behind ours
    uint8_t unused57[7];
};
static_assert(sizeof(ds_market_entry) == 64);

// What the server says of its lists; also the start of dscode.dat.
struct [[gnu::packed]] ds_list_header {
    GbkText<11> server;
    int32_t codeVersion;
    int32_t timesVersion;
    int32_t codeCount;
    int32_t timesCount;
    uint8_t unused27[4];
};
static_assert(sizeof(ds_list_header) == 31);

struct [[gnu::packed]] ds_code_record {
    uint8_t unused0;
    uint8_t market;
    uint8_t priceDecimals;
    uint8_t unused3[2];
    GbkText<9> code;
    GbkText<17> name;
    uint8_t unused31[9];
    float volumeUnit;
    float amountFactor;
    uint8_t unused48[6];
    uint16_t timesIndex;
    uint8_t unused56[8];
};
static_assert(sizeof(ds_code_record) == 64);

// Minutes of the day; those of a session that runs past midnight go on beyond 1440.
struct [[gnu::packed]] ds_trading_times {
    uint8_t market;
    uint8_t unused1[5];
    int16_t firstOpen;
    int16_t secondOpen; // 0: one session only
    int16_t firstClose;
    int16_t secondClose;
    uint8_t unused14[2];
    int16_t dayChange; // up to this minute the night still belongs to the day before
};
static_assert(sizeof(ds_trading_times) == 18);

struct DsMarketGroup {
    QString name;
    std::vector<int> markets;
};

struct DsListedMarket {
    int market = 0;
    QString name; // empty: the server's
};

constexpr int kMaxDsMarkets = 64;
constexpr int kMaxDsGroups = 16;

// The switch. While it is off, the security table behaves as if there were no such markets.
inline bool g_useDsMarkets = false;
inline std::vector<ds_market_entry> g_dsMarkets;
// From the configuration: the markets to show, in order. Empty shows all.
inline std::vector<DsListedMarket> g_dsListedMarkets;
// From the configuration; LoadDsMarkets completes them.
inline std::vector<DsMarketGroup> g_dsMarketGroups;

// Fills g_dsMarkets from the cache. False, and nothing changed, when there is none.
bool LoadDsMarkets();
bool SaveDsMarketCache();
// The position in g_dsMarkets, or -1.
int FindDsMarketIndex(int market);
// "外汇 - " and the market's name.
QString GetDsCategoryText(const stock_code_record* record);

struct DsListsToFetch {
    bool codes = false;
    bool times = false;
};
// Deletes the caches that the server's header shows to be stale.
DsListsToFetch CheckDsCodeCache(const ds_list_header& server);
// Starts the code list anew.
bool SaveDsCodeCacheHeader(const ds_list_header& server);
bool AppendDsCodeCache(std::span<const ds_code_record> records);
bool AppendDsTimeCache(std::span<const ds_trading_times> records);
// So that the next login fetches the lists again.
void DeleteDsCaches();

std::optional<ds_list_header> ReadDsCodeCacheHeader();
// Both give at most `count` records, and no more than the file holds.
std::vector<ds_code_record> LoadDsCodeList(int count);
std::optional<std::vector<ds_trading_times>> LoadDsTimes(int count);

QString DsQuotesPath();
QString DsQuoteExtrasPath();
