// The figures that the quote panels derive from a quote. Each is 0 when something that it needs is missing.
#pragma once

#include "terminal/core/securities/prices.h"

#include <array>
#include <vector>

struct BookLevel {
    float price = 0;
    uint32_t volume = 0;
    bool operator==(const BookLevel&) const = default;
};

// Best first.
struct OrderBook {
    OrderBook() = default;
    explicit OrderBook(const quote_snapshot& quote, int levels = kBookLevels);
    OrderBook(const quote_snapshot& quote, const quote_extra& extra);

    // As in a call auction.
    bool IsLocked() const;
    int64_t Difference() const;
    // The difference in percent of all orders.
    float Ratio() const;
    bool operator==(const OrderBook&) const = default;

    std::vector<BookLevel> bids;
    std::vector<BookLevel> asks;
};

enum class BookSide { Bid, Ask };
// What has come to a level, or gone from it, since the old book.
int64_t VolumeChange(const OrderBook& old, const OrderBook& book, BookSide side, int level);

struct panel_values {
    quote_snapshot quote{}; // before the first trade, `last` is the auction's price
    OrderBook book;
    float change = 0;
    float changePercent = 0;
    float rangePercent = 0;
    float average = 0;
    float volumeRatio = 0;
    float priceEarnings = 0;
    float turnover = 0;
    float netAssets = 0; // these two a share
    float earnings = 0;
    float upperLimit = 0;
    float lowerLimit = 0;
    float prevIopv = 0;
    WarrantMeasures warrant;
};
panel_values ComputePanelValues(const stock_code_record& stock, const quote_snapshot& quote);

enum class IndexScope { Shenzhen, Shanghai, Both };
IndexScope GetIndexScope(const stock_code_record& index);
// The indexes whose quotes carry the figures of that market.
StockList MarketIndexes(IndexScope scope);

struct index_panel_values {
    // A shares, B shares, treasury bonds, funds, warrants, bonds, others.
    std::array<float, 7> classAmounts{};
    float marketAmount = 0;
    float marketValue = 0;
    float turnover = 0;
};
index_panel_values ComputeIndexValues(IndexScope scope);
