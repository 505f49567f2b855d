#include "terminal/core/watch/warn_scan.h"

#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/settings/warning_settings.h"

#include <QSet>

#include <ranges>

namespace {

constexpr size_t kMaxScannedStocks = 6000;

StockList RadarStocks()
{
    QSet<StockIndex> listed;
    for (const radar_scan_entry& entry : g_radarScanList)
        listed << g_stockTable->FindIndex(entry.code.Text(), entry.market);

    const auto inRange = [&](StockIndex stock) {
        switch (g_warnOptions.radarRange) {
        case RadarRange::AShares: return IsAShare(GetSecurityKind(g_stockTable->GetRecord(stock)));
        case RadarRange::ScanList: return listed.contains(stock);
        default: return IsInOwnList(g_stockTable->GetRecord(stock));
        }
    };
    StockList stocks;
    std::ranges::copy_if(std::views::iota(0, g_stockTable->GetStockCount()), std::back_inserter(stocks), inRange);
    return stocks;
}

} // namespace

WarnScanList BuildWarnScanList()
{
    WarnScanList scan;
    if (g_settings.warnSwitch || g_radarUnitCount > 0)
        scan.radar = RadarStocks();
    if (g_settings.tjWarnSwitch)
        for (const price_warn_entry& entry : g_priceWarnList)
            scan.conditions.push_back(g_stockTable->FindIndex(entry.code.Text(), entry.market));

    for (StockList* stocks : {&scan.radar, &scan.conditions}) {
        std::erase_if(*stocks, [](StockIndex stock) {
            return g_stockTable->GetPrevClose(g_stockTable->GetRecord(stock)) < kMinPrice;
        });
        stocks->resize(std::min(stocks->size(), kMaxScannedStocks));
    }
    return scan;
}

int FindStockWarnEntry(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    const auto found = std::ranges::find_if(g_priceWarnList, [record](const price_warn_entry& entry) {
        return record && entry.market == record->market && entry.code.View() == record->code.View();
    });
    return found == g_priceWarnList.end() ? -1 : int(found - g_priceWarnList.begin());
}

SignalTone GetRadarSignalTone(int type, int direction)
{
    const auto isOneOf = [type](std::initializer_list<int> types) { return std::ranges::count(types, type) > 0; };
    const bool eitherWay = isOneOf({2, 5, 6, 21});
    if (isOneOf({3, 7, 9, 11, 13, 15, 18, 20}) || (eitherWay && direction == 0))
        return SignalTone::Rising;
    if (isOneOf({4, 8, 10, 12, 14, 16}) || (eitherWay && direction == 1))
        return SignalTone::Falling;
    return SignalTone::Neutral;
}
