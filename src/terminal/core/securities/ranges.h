// The ranges of securities that lists and tools choose from, and the securities that belong with another.
#pragma once

#include "terminal/core/securities/records.h"

#include <optional>
#include <span>

// The categories of GetRangeStocks.
enum StockCategory {
    kCategoryShA = 0,
    kCategoryShB = 1,
    kCategorySzA = 2,
    kCategorySzB = 3,
    kCategoryShBonds = 4,
    kCategorySzBonds = 5,
    kCategoryAShares = 6,
    kCategoryBShares = 7,
    kCategoryBonds = 8,
    kCategoryFunds = 9,
    kCategoryAll = 10,
    kCategoryIndexes = 11,
    kCategorySmeBoard = 12,
    kCategoryWarrants = 13,
    kCategoryOwnStocks = 14,
    kCategoryConditionStocks = 15,
    kCategoryThirdBoard = 16,
    kCategoryCodesWith8 = 17,
    kCategoryFirstDsMarket = 50, // plus the position in g_dsMarkets
    kCategoryLastDsMarket = 99,
    kNoCategory = -1,
};

// The categories that a server can sort and send page by page.
constexpr bool IsMarketCategoryKind(int category)
{
    return (category >= kCategoryShA && category <= kCategoryWarrants) ||
           (category >= kCategoryFirstDsMarket && category <= kCategoryLastDsMarket);
}

// A range number is one of these bases plus an index from 0.
enum RangeBase {
    kRangeUserSectors = 0,
    kRangeRegions = 100,
    kRangeIndustries = 200,
    kRangeConcepts = 300,
    kRangeCombinations = 400, // the terminal keeps none, so these are empty
    kRangeCategory = -1,      // the category decides
};

enum class RangeType : int16_t { Category, Region, Industry, Concept, Combination };

// One line of a tool's range list. Any other type makes the index a range number.
struct [[gnu::packed]] stock_range_entry {
    RangeType type;
    int16_t index;
    GbkText<10> name;
};
static_assert(sizeof(stock_range_entry) == 14);

// In table order; sector files keep their own.
StockList GetRangeStocks(int range, int category = kNoCategory);
StockList GetCategoryStocks(int category);
// By StockCategory.
QStringList CategoryNames();
StockList GetRangeStocksByType(RangeType type, int index);
// Each security once, in order of first appearance.
StockList CollectRangeStocks(std::span<const stock_range_entry> entries);

// The members of g_conceptSectors[index]; for some names a rule gives them.
StockList ListSpecialSectorStocks(int index);

// The A share of the company that issued a B share.
std::optional<SecurityId> FindLinkedAShare(const QString& code, int market);
// The market index that a security is measured against.
StockIndex GetBenchmarkIndex(StockIndex stock);
int GetDaysSinceListing(StockIndex stock);
