#include "terminal/grid/reports/hot_block_figures.h"

#include "terminal/core/bars/local_bars.h"
#include "terminal/core/capital/adjustment.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = hot_block_entry::Type;

constexpr const char* kKindNames[kHotBlockKindCount] = {"所有板块", "自定义板块", "地区板块",
                                                        "行业板块", "概念板块",   "组合板块"};
// A day's change counts at most this much, so that a newly listed stock does not make its sector.
constexpr double kChangeCap = 0.101;
constexpr double kLeaderFloor = -0.2;
constexpr double kMinCapital = 1;
constexpr double kVolumeDivisor = 100;
// A year's profit from a report of some months, in the units of the price times the shares.
constexpr double kYearProfitFactor = 120000;
constexpr double kSharesUnit = 10000;

void AddBlocks(std::vector<hot_block_entry>& blocks, Type type, const QStringList& names)
{
    for (int index = 0; index < names.size(); ++index)
        blocks.push_back({type, index, names[index]});
}

QStringList UserBlockNames()
{
    QStringList names;
    for (const block_cfg_entry& block : g_userBlocks)
        names.push_back(block.name.Text());
    return names;
}

QStringList ConceptNames()
{
    QStringList names;
    for (const ConceptSector& sector : g_conceptSectors)
        names.push_back(sector.name);
    return names;
}

void AddKind(std::vector<hot_block_entry>& blocks, HotBlockKind kind)
{
    switch (kind) {
    case HotBlockKind::User:
        AddBlocks(blocks, Type::User, UserBlockNames());
        blocks.push_back({Type::Own, 0, "自选股"});
        blocks.push_back({Type::Condition, 0, "条件股"});
        return;
    case HotBlockKind::Region: return AddBlocks(blocks, Type::Region, RegionNames());
    case HotBlockKind::Industry: return AddBlocks(blocks, Type::Industry, IndustryNames());
    case HotBlockKind::Concept: return AddBlocks(blocks, Type::Concept, ConceptNames());
    case HotBlockKind::Combination: return; // the terminal keeps no combination sectors
    case HotBlockKind::All:
        for (int other = int(HotBlockKind::User); other < kHotBlockKindCount; ++other)
            AddKind(blocks, HotBlockKind(other));
        return;
    }
}

// The part of the capital and of the earnings that a stock adds at its price.
void AddCapital(hot_block_member& member, const stock_code_record& record, double price)
{
    member.tradableShares = record.tradableShares;
    const base_information& base = record.base;
    if (price > kMinPrice && base.reportMonths != 0) {
        member.marketValue = price * base.finance.zgb * kSharesUnit;
        member.yearProfit = base.finance.jly * kYearProfitFactor / base.reportMonths;
    }
}

} // namespace

QString HotBlockKindName(int kind)
{
    return kind >= 0 && kind < kHotBlockKindCount ? kKindNames[kind] : kKindNames[0];
}

StockList hot_block_entry::Stocks() const
{
    switch (type) {
    case Type::Own: return ReadBlockFile(BlockId::Own());
    case Type::Condition: return ReadBlockFile(BlockId::Condition());
    case Type::User: return ReadBlockFile(BlockId::User(index));
    default: return GetRangeStocks(List().argument);
    }
}

ListId hot_block_entry::List() const
{
    switch (type) {
    case Type::Own: return {kCategoryOwnStocks, kRangeCategory};
    case Type::Condition: return {kCategoryConditionStocks, kRangeCategory};
    case Type::User: return ListId::Sector(kRangeUserSectors + index);
    case Type::Region: return ListId::Sector(kRangeRegions + index);
    case Type::Industry: return ListId::Sector(kRangeIndustries + index);
    case Type::Concept: return ListId::Sector(kRangeConcepts + index);
    case Type::Combination: return ListId::Sector(kRangeCombinations + index);
    }
    return {};
}

std::vector<hot_block_entry> ListHotBlocks(HotBlockKind kind)
{
    std::vector<hot_block_entry> blocks;
    AddKind(blocks, kind);
    return blocks;
}

hot_block_record hot_block_record::Missing()
{
    hot_block_record record;
    record.values.fill(REPORT_NO_VALUE);
    return record;
}

std::optional<hot_block_member> MemberToday(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record)
        return std::nullopt;
    const quote_snapshot quote = g_stockTable->GetQuote(record);
    if (quote.last < kMinPrice || quote.prevClose <= kMinPrice)
        return std::nullopt;
    hot_block_member member{.stock = stock, .volume = double(quote.volume), .amount = quote.amount};
    const double change = (double(quote.last) - quote.prevClose) / quote.prevClose;
    member.change = std::min(change, kChangeCap);
    member.rising = change > kChangeCap || member.change > kMinPrice;
    AddCapital(member, *record, quote.last);
    return member;
}

interval_stats ComputeIntervalStats(std::span<const kline_bar> bars, DateRange dates)
{
    if (bars.empty())
        return {};
    const int last = int(bars.size()) - 1;
    const auto firstOnOrAfter = [&](int date) {
        return int(std::ranges::find_if(bars, [date](const kline_bar& bar) { return bar.date >= date; }) -
                   bars.begin());
    };
    const int start = firstOnOrAfter(dates.first);
    const int end = std::min(firstOnOrAfter(dates.last), last);
    // The close before the interval is the base; without one, the first bar's close, and that bar counts.
    const int base = std::min(std::max(start - 1, 0), last);
    const bool listedWithin = start == 0 && bars.front().date >= dates.first && bars.front().date <= dates.last;
    uint64_t volume = 0;
    double amount = 0;
    for (int bar = listedWithin ? 0 : base + 1; bar <= end; ++bar) {
        volume += bars[bar].volume;
        amount += bars[bar].amount;
    }
    const uint64_t lots = volume / uint64_t(kVolumeDivisor); // a part lot is dropped
    interval_stats stats{double(lots), amount, 0};
    if (bars[base].close > kMinPrice)
        stats.change = (double(bars[end].close) - bars[base].close) / bars[base].close;
    return stats;
}

hot_block_member HotBlockIntervalCache::Member(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    auto cached = m_stats.find(stock);
    if (cached == m_stats.end()) {
        std::vector<kline_bar> bars = record ? ReadBars(record, KLINE_PERIOD::Day) : std::vector<kline_bar>();
        if (!bars.empty())
            ApplyRightsAdjustment(record, bars, AdjustMode::Forward, KLINE_PERIOD::Day);
        cached = m_stats.emplace(stock, ComputeIntervalStats(bars, m_dates)).first;
    }
    const interval_stats& stats = cached->second;
    hot_block_member member{.stock = stock, .volume = stats.volume, .amount = stats.amount, .change = stats.change};
    member.rising = stats.change > kMinPrice;
    if (record)
        AddCapital(member, *record, g_stockTable->GetQuote(record).LastOrPrevClose());
    return member;
}

hot_block_record SumHotBlock(std::span<const hot_block_member> members, int stockCount)
{
    if (stockCount < 1)
        return hot_block_record::Missing();
    hot_block_record record;
    double bestChange = kLeaderFloor, sumChange = 0, capital = 0, marketValue = 0, profit = 0;
    StockIndex leader = kNoStock;
    for (const hot_block_member& member : members) {
        record.values[hot_block_record::Volume] += member.volume;
        record.values[hot_block_record::Amount] += member.amount;
        if (member.rising)
            record.values[hot_block_record::RisingCount] += 1;
        sumChange += member.change;
        if (member.change >= bestChange) {
            bestChange = member.change;
            if (member.change > kMinPrice)
                leader = member.stock;
        }
        capital += member.tradableShares;
        marketValue += member.marketValue;
        profit += member.yearProfit;
        record.values[hot_block_record::WeightedChange] += member.change * member.tradableShares;
    }

    record.values[hot_block_record::Leader] = leader;
    record.values[hot_block_record::StockCount] = stockCount;
    // Sectors whose stocks have no price today have no average either.
    record.values[hot_block_record::Change] = members.empty() ? REPORT_NO_VALUE : sumChange / members.size() * 100;
    double& weighted = record.values[hot_block_record::WeightedChange];
    weighted = capital > kMinCapital ? weighted / capital * 100 : 0;
    record.values[hot_block_record::Turnover] =
        capital > kMinCapital ? record[hot_block_record::Volume] * 0.0001 / capital * kSharesUnit : 0;
    record.values[hot_block_record::PriceEarnings] = profit > kMinPrice ? marketValue / profit : 0;
    return record;
}

void ComputeAmountShares(std::span<hot_block_record> records)
{
    double total = 0;
    for (const hot_block_record& record : records) {
        if (record[hot_block_record::Amount] != REPORT_NO_VALUE)
            total += record[hot_block_record::Amount];
    }
    for (hot_block_record& record : records) {
        if (record[hot_block_record::Amount] != REPORT_NO_VALUE)
            record.values[hot_block_record::AmountShare] =
                total > kMinPrice ? record[hot_block_record::Amount] * 100 / total : 0;
    }
}

double HotBlockSortValue(const hot_block_record& record, int column)
{
    if (column <= 0 || column >= kHotBlockColumnCount)
        return 0;
    if (column == kHotBlockColumnCount - 1) {
        // The share of rising stocks decides, and the number of stocks breaks ties.
        const double count = record[hot_block_record::StockCount];
        return count != REPORT_NO_VALUE && count > 2
                   ? count + record[hot_block_record::RisingCount] * 100 / count * 10000
                   : 0;
    }
    return record[column - 1];
}

std::vector<int> SortHotBlocks(std::span<const hot_block_record> records, std::span<const hot_block_entry> blocks,
                               GridSort sort)
{
    struct Entry {
        double value;
        int16_t stockCount;
        QByteArray name;
        int row;
    };
    std::vector<Entry> entries;
    for (int row = 0; row < std::ssize(records); ++row) {
        const double count = records[row][hot_block_record::StockCount];
        entries.push_back({HotBlockSortValue(records[row], sort.column), int16_t(count == REPORT_NO_VALUE ? 0 : count),
                           sort.column == 0 && row < std::ssize(blocks) ? ToGbk(blocks[row].name) : QByteArray(), row});
    }
    const auto byName = [](const Entry& a, const Entry& b) {
        return std::tie(a.name, a.row) < std::tie(b.name, b.row);
    };
    const auto byValue = [](const Entry& a, const Entry& b) {
        return std::tie(a.value, a.stockCount, a.row) < std::tie(b.value, b.stockCount, b.row);
    };
    if (sort.column == 0)
        std::ranges::sort(entries, byName);
    else
        std::ranges::sort(entries, byValue);
    if (sort.descending)
        std::ranges::reverse(entries);
    if (sort.column != 0)
        std::ranges::stable_partition(entries, [](const Entry& entry) { return entry.value != REPORT_NO_VALUE; });

    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries)
        order.push_back(entry.row);
    return order;
}
