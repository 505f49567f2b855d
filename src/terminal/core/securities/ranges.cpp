#include "terminal/core/securities/ranges.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/dates.h"

#include <QSet>

#include <algorithm>

namespace {

using Record = stock_code_record;

struct MarketCategoryRule {
    MarketChoice markets;
    unsigned mask;
    unsigned withoutFundCategory = 0; // what an older server's categories hold besides
};

constexpr unsigned kMaskBonds = kMaskTreasuryBonds | kMaskCorporateBonds | kMaskOthers;

// By StockCategory.
constexpr MarketCategoryRule kMarketCategories[] = {
    {MarketChoice::Shanghai, kMaskAShares, kMaskFunds},
    {MarketChoice::Shanghai, kMaskBShares},
    {MarketChoice::Shenzhen, kMaskAShares | kMaskSmeBoard, kMaskFunds},
    {MarketChoice::Shenzhen, kMaskBShares},
    {MarketChoice::Shanghai, kMaskBonds, kMaskWarrants | kMaskThirdBoard},
    {MarketChoice::Shenzhen, kMaskBonds, kMaskWarrants | kMaskThirdBoard},
    {MarketChoice::Both, kMaskAShares | kMaskSmeBoard, kMaskFunds},
    {MarketChoice::Both, kMaskBShares},
    {MarketChoice::Both, kMaskBonds, kMaskWarrants | kMaskThirdBoard},
    {MarketChoice::Both, kMaskFunds},
    {MarketChoice::Both, kMaskAllButIndexes},
    {MarketChoice::Both, kMaskIndexes},
    {MarketChoice::Shenzhen, kMaskSmeBoard},
    {MarketChoice::Both, kMaskWarrants},
};

template <typename Predicate>
StockList ListWhere(Predicate belongs)
{
    StockList stocks;
    for (StockIndex stock = 0; stock < g_stockTable->GetStockCount(); ++stock)
        if (belongs(*g_stockTable->GetRecord(stock)))
            stocks.push_back(stock);
    return stocks;
}

bool CodeBegins(const Record& record, int market, QByteArrayView prefix)
{
    return record.market == market && record.code.View().startsWith(prefix);
}

bool IsThirdBoard(const Record& record)
{
    return CodeBegins(record, MARKET_SZ, "4");
}

bool HasCodeWith8(const Record& record)
{
    return record.code.View().startsWith("8") && !record.code.View().startsWith("88888");
}

bool IsListedWithinAYear(const Record& record)
{
    constexpr int64_t kOneYear = 10000;
    const int listed = record.base.listingDate;
    return IsAShare(GetSecurityKind(&record)) && listed > g_localDataDate - kOneYear && listed != g_localDataDate;
}

struct RuledSector {
    const char* name;
    bool (*belongs)(const Record&);
};

constexpr RuledSector kRuledSectors[] = {
    {"中小企业", [](const Record& record) { return CodeBegins(record, MARKET_SZ, "002"); }},
    {"三板证券", IsThirdBoard},
    {"退市警示", [](const Record& record) { return record.Name().contains("*ST"); }},
    {"次新股", IsListedWithinAYear},
    {"基金通", [](const Record& record) { return CodeBegins(record, MARKET_SH, "519"); }},
    {"ST板块", [](const Record& record) { return record.Name().contains("ST"); }},
};

StockList ListRegion(int index)
{
    if (index >= RegionNames().size())
        return {};
    return ListWhere([index](const Record& record) { return record.base.region == index + 1; });
}

StockList ListIndustry(int index)
{
    if (index >= IndustryNames().size())
        return {};
    return ListWhere([index](const Record& record) { return record.base.industry == index + 1; });
}

bool IsSameCompany(const finance_figures& a, const finance_figures& b)
{
    const auto agree = [](float x, float y) { return std::abs(x - y) < 1; };
    return a.zgb >= kMinPrice && b.zgb >= kMinPrice && agree(a.zgb, b.zgb) &&
           (agree(a.gjg, b.gjg) || agree(a.frg, b.frg));
}

} // namespace

StockList GetCategoryStocks(int category)
{
    if (category >= 0 && category < std::ssize(kMarketCategories)) {
        const MarketCategoryRule& rule = kMarketCategories[category];
        const unsigned besides = HasServerFeature(ServerFeature::FundCategory) ? 0 : rule.withoutFundCategory;
        return g_stockTable->ListStocks(rule.markets, rule.mask | besides);
    }
    if (category >= kCategoryFirstDsMarket && category <= kCategoryLastDsMarket)
        return g_stockTable->ListDsMarketStocks(category - kCategoryFirstDsMarket);
    switch (category) {
    case kCategoryOwnStocks: return ReadBlockFile(BlockId::Own());
    case kCategoryConditionStocks: return ReadBlockFile(BlockId::Condition());
    case kCategoryThirdBoard: return ListWhere(IsThirdBoard);
    case kCategoryCodesWith8: return ListWhere(HasCodeWith8);
    default: return {};
    }
}

StockList GetRangeStocks(int range, int category)
{
    if (range == kRangeCategory || (category >= kCategoryFirstDsMarket && category <= kCategoryLastDsMarket))
        return GetCategoryStocks(category);
    if (range < kRangeUserSectors || range >= kRangeCombinations)
        return {};
    if (range >= kRangeConcepts)
        return ListSpecialSectorStocks(range - kRangeConcepts);
    if (range >= kRangeIndustries)
        return ListIndustry(range - kRangeIndustries);
    if (range >= kRangeRegions)
        return ListRegion(range - kRangeRegions);
    return ReadBlockFile(BlockId::User(range));
}

// Beside GetRangeStocks, which lists the same sectors.
std::optional<BlockId> BlockId::OfRange(int range, int category)
{
    if (category == kCategoryOwnStocks)
        return Own();
    if (category == kCategoryConditionStocks)
        return Condition();
    if (category == kNoCategory && range >= kRangeUserSectors && range < kRangeRegions)
        return User(range - kRangeUserSectors);
    return std::nullopt;
}

StockList GetRangeStocksByType(RangeType type, int index)
{
    switch (type) {
    case RangeType::Category: return GetCategoryStocks(index);
    case RangeType::Region: return GetRangeStocks(kRangeRegions + index);
    case RangeType::Industry: return GetRangeStocks(kRangeIndustries + index);
    case RangeType::Concept: return GetRangeStocks(kRangeConcepts + index);
    case RangeType::Combination: return GetRangeStocks(kRangeCombinations + index);
    }
    return GetRangeStocks(index);
}

StockList CollectRangeStocks(std::span<const stock_range_entry> entries)
{
    StockList stocks;
    QSet<StockIndex> seen;
    for (const stock_range_entry& entry : entries)
        for (const StockIndex stock : GetRangeStocksByType(entry.type, entry.index))
            if (!seen.contains(stock)) {
                seen.insert(stock);
                stocks.push_back(stock);
            }
    return stocks;
}

StockList ListSpecialSectorStocks(int index)
{
    if (index < 0 || index >= std::ssize(g_conceptSectors))
        return {};
    const ConceptSector& sector = g_conceptSectors[index];
    for (const RuledSector& ruled : kRuledSectors)
        if (sector.name == ruled.name)
            return ListWhere(ruled.belongs);
    StockList members = sector.members;
    std::erase_if(members, [](StockIndex stock) { return stock < 0 || stock >= g_stockTable->GetStockCount(); });
    return members;
}

std::optional<SecurityId> FindLinkedAShare(const QString& code, int market)
{
    const Record* bShare = g_stockTable->FindRecord(code, market);
    if (!IsBShare(GetSecurityKind(bShare)))
        return std::nullopt;
    for (const StockIndex stock : GetCategoryStocks(kCategoryAShares))
        if (const Record* share = g_stockTable->GetRecord(stock);
            IsSameCompany(share->base.finance, bShare->base.finance))
            return share->Id();
    return std::nullopt;
}

StockIndex GetBenchmarkIndex(StockIndex stock)
{
    constexpr StockIndex kStandIn = 14;
    const Record* record = g_stockTable->GetRecord(stock);
    if (!record)
        record = g_stockTable->GetRecord(kStandIn);
    if (GetRecordMarket(record) != MARKET_SZ)
        return g_stockTable->FindIndex("999999", MARKET_SH);
    const bool growthBoard = record && QStringList{"30", "37", "38"}.contains(record->Code().left(2));
    return g_stockTable->FindIndex(growthBoard ? "399006" : "399001", MARKET_SZ);
}

int GetDaysSinceListing(StockIndex stock)
{
    const Record* record = g_stockTable->GetRecord(stock);
    if (!record || record->base.listingDate <= 0)
        return 0;
    return std::max(DaysBetween(g_tradingDate, record->base.listingDate), 0);
}

QStringList CategoryNames()
{
    return {"上证Ａ股", "上证Ｂ股", "深证Ａ股", "深证Ｂ股", "上证债券", "深证债券", "深沪Ａ股", "深沪Ｂ股", "深沪债券",
            "深沪基金", "所有商品", "所有指数", "中小企业", "深沪权证", "自选股",   "条件股",   "三板证券", "特色品种"};
}
