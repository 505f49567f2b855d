// Sectors ranked by how their stocks moved: today from the live quotes, or over an interval from the day bars.
// Plain figures, so that they can be checked without a window.
#pragma once

#include "terminal/core/bars/bar_files.h"
#include "terminal/grid/engine/row_order.h"
#include "terminal/workspace/list_window.h"

#include <array>
#include <span>
#include <unordered_map>

enum class HotBlockKind { All, User, Region, Industry, Concept, Combination };
constexpr int kHotBlockKindCount = 6;
// "所有板块" ... "组合板块"
QString HotBlockKindName(int kind);

// A sector of any kind. The kind is kept apart from the index, so that no user sector is taken for a region.
struct hot_block_entry {
    enum class Type { Own, Condition, User, Region, Industry, Concept, Combination };

    Type type = Type::Own;
    int index = 0; // among those of its type
    QString name;

    StockList Stocks() const;
    // The quote list that shows its stocks.
    ListId List() const;
};
// The user sectors, 自选股 and 条件股, then the regions, industries, concept and combination sectors.
std::vector<hot_block_entry> ListHotBlocks(HotBlockKind kind);

struct hot_block_record {
    enum Field {
        Change,         // average, in percent
        WeightedChange, // by tradable shares, in percent
        Volume,
        Amount,
        AmountShare, // of all rows' amount, in percent
        Turnover,    // in percent
        PriceEarnings,
        Leader, // the stock that rose most, or -1
        StockCount,
        RisingCount,
        kFieldCount
    };

    std::array<double, kFieldCount> values{};

    static hot_block_record Missing();
    double operator[](int field) const { return values[field]; }
};

// What one stock adds to its sector.
struct hot_block_member {
    StockIndex stock = kNoStock;
    double volume = 0;
    double amount = 0;
    double change = 0; // a fraction
    bool rising = false;
    double tradableShares = 0; // in 10,000
    double marketValue = 0;    // 0 without a financial report
    double yearProfit = 0;
};

// Today's quote, with the change capped at 10.1%. Nothing for a stock that has no price today.
std::optional<hot_block_member> MemberToday(StockIndex stock);

struct interval_stats {
    double volume = 0; // in hundreds
    double amount = 0;
    double change = 0; // a fraction
};
// Oldest first. The interval ends at the first bar on or after its last date. A stock listed within it counts
// from its first bar.
interval_stats ComputeIntervalStats(std::span<const kline_bar> bars, DateRange dates);

// The interval's figures of each stock, read once however many sectors hold it.
class HotBlockIntervalCache {
public:
    explicit HotBlockIntervalCache(DateRange dates) : m_dates(dates) {}
    hot_block_member Member(StockIndex stock);

private:
    DateRange m_dates;
    std::unordered_map<StockIndex, interval_stats> m_stats;
};

// A sector of `stockCount` stocks, of which `members` counted. All missing for a sector without stocks.
hot_block_record SumHotBlock(std::span<const hot_block_member> members, int stockCount);
// Each row's share of the amount of all rows that have one.
void ComputeAmountShares(std::span<hot_block_record> records);

// Display positions: 0 the name, then one for each figure, the last the share of rising stocks.
constexpr int kHotBlockColumnCount = 10;
double HotBlockSortValue(const hot_block_record& record, int column);
// The row numbers in their order. Names go by GBK bytes; equal figures go by the number of stocks.
std::vector<int> SortHotBlocks(std::span<const hot_block_record> records, std::span<const hot_block_entry> blocks,
                               GridSort sort);
