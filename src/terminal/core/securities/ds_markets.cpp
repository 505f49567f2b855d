#include "terminal/core/securities/ds_markets.h"

#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/cache_files.h"

#include <algorithm>

namespace {

// Markets below this are shown only when the configuration lists them.
constexpr int kFirstShownMarket = 12;

constexpr const char* kCategoryNames[] = {"综合", "国内", "香港", "期货", "外汇", "指数", "外股", "定制",
                                          "排序", "",     "",     "",     "",     "",     "",     "保留"};

QString MarketsPath()
{
    return HqCachePath("dsmarket.dat");
}

QString CodesPath()
{
    return HqCachePath("dscode.dat");
}

QString TimesPath()
{
    return HqCachePath("dstime.dat");
}

void DeleteQuoteCaches()
{
    RemoveFile(DsQuotesPath());
    RemoveFile(DsQuoteExtrasPath());
}

std::vector<ds_market_entry> PickListedMarkets(const std::vector<ds_market_entry>& offered)
{
    std::vector<ds_market_entry> picked;
    for (DsListedMarket& listed : g_dsListedMarkets) {
        const auto entry =
            std::ranges::find_if(offered, [&](const ds_market_entry& each) { return each.market == listed.market; });
        if (entry == offered.end() || picked.size() == kMaxDsMarkets)
            continue;
        if (listed.name.isEmpty())
            listed.name = entry->name.Text();
        picked.emplace_back(*entry).name = listed.name;
    }
    return picked;
}

bool IsInSomeGroup(int market)
{
    return std::ranges::any_of(g_dsMarketGroups, [market](const DsMarketGroup& group) {
        return std::ranges::count(group.markets, market) > 0;
    });
}

void CompleteGroups()
{
    const auto entries = std::span(g_dsMarkets).first(std::min<size_t>(g_dsMarkets.size(), kMaxDsGroups));
    if (g_dsMarketGroups.empty()) {
        for (const ds_market_entry& entry : entries)
            g_dsMarketGroups.push_back({entry.name.Text(), {entry.market}});
        return;
    }
    DsMarketGroup others{"其它品种", {}};
    for (const ds_market_entry& entry : entries)
        if (!IsInSomeGroup(entry.market))
            others.markets.push_back(entry.market);
    if (!others.markets.empty() && g_dsMarketGroups.size() < kMaxDsGroups - 1)
        g_dsMarketGroups.push_back(others);
}

} // namespace

QString DsQuotesPath()
{
    return HqCachePath("dshq.dat");
}

QString DsQuoteExtrasPath()
{
    return HqCachePath("dshqex.dat");
}

bool LoadDsMarkets()
{
    auto offered = ReadCachedRecords<ds_market_entry>(MarketsPath(), 0, kMaxDsMarkets);
    if (!offered)
        return false;
    const bool allShown = g_dsListedMarkets.empty();
    std::erase_if(*offered, [allShown](const ds_market_entry& entry) {
        return entry.name.IsEmpty() || (allShown && entry.market < kFirstShownMarket);
    });
    g_dsMarkets = allShown ? *offered : PickListedMarkets(*offered);
    CompleteGroups();
    return true;
}

bool SaveDsMarketCache()
{
    return SaveFileIfChanged(MarketsPath(), BytesOfRecords(g_dsMarkets));
}

int FindDsMarketIndex(int market)
{
    const auto entry =
        std::ranges::find_if(g_dsMarkets, [market](const ds_market_entry& each) { return each.market == market; });
    return entry == g_dsMarkets.end() ? -1 : int(entry - g_dsMarkets.begin());
}

QString GetDsCategoryText(const stock_code_record* record)
{
    const int entry = record ? FindDsMarketIndex(record->market) : -1;
    if (entry < 0 || size_t(record->category) >= std::size(kCategoryNames))
        return {};
    return Format("%s - %s", kCategoryNames[size_t(record->category)], g_dsMarkets[entry].name);
}

DsListsToFetch CheckDsCodeCache(const ds_list_header& server)
{
    const auto identity = [](const ds_list_header& header) { return LeftGbk(header.server.Text(), 10).toLower(); };
    const ds_list_header cached = ReadDsCodeCacheHeader().value_or(ds_list_header{});
    const bool otherServer = identity(cached) != identity(server);
    // The header is stored before the lists arrive, so it also vouches for a transfer that broke off.
    const bool codesCut = std::ssize(LoadDsCodeList(cached.codeCount)) < cached.codeCount;
    const bool timesCut = FileSize(TimesPath()) / qint64(sizeof(ds_trading_times)) < cached.timesCount;
    const DsListsToFetch fetch{
        .codes =
            otherServer || codesCut || cached.codeVersion != server.codeVersion || cached.codeCount != server.codeCount,
        .times = otherServer || timesCut || cached.timesVersion != server.timesVersion ||
                 cached.timesCount != server.timesCount,
    };

    if (fetch.codes)
        RemoveFile(CodesPath());
    if (fetch.times)
        RemoveFile(TimesPath());
    if (fetch.codes || fetch.times)
        DeleteQuoteCaches();
    return fetch;
}

bool SaveDsCodeCacheHeader(const ds_list_header& server)
{
    return SaveFile(CodesPath(), BytesOf(server));
}

bool AppendDsCodeCache(std::span<const ds_code_record> records)
{
    // Without its header the list would be misread.
    return FileExists(CodesPath()) && AppendToFile(CodesPath(), BytesOfRecords(records));
}

bool AppendDsTimeCache(std::span<const ds_trading_times> records)
{
    return AppendToFile(TimesPath(), BytesOfRecords(records));
}

void DeleteDsCaches()
{
    RemoveFile(CodesPath());
    RemoveFile(TimesPath());
    DeleteQuoteCaches();
}

std::optional<ds_list_header> ReadDsCodeCacheHeader()
{
    return ReadCacheHeader<ds_list_header>(CodesPath());
}

std::vector<ds_code_record> LoadDsCodeList(int count)
{
    return ReadCachedRecords<ds_code_record>(CodesPath(), sizeof(ds_list_header), count)
        .value_or(std::vector<ds_code_record>());
}

std::optional<std::vector<ds_trading_times>> LoadDsTimes(int count)
{
    auto records = ReadCachedRecords<ds_trading_times>(TimesPath(), 0, count);
    if (records)
        for (ds_trading_times& times : *records)
            if (times.secondOpen == 0)
                times.secondOpen = times.secondClose = times.firstClose;
    return records;
}
