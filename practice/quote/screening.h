// Choosing securities by category and ordering them by a column of the quote grid.
#pragma once

#include "practice/market/market.h"

#include <functional>
#include <vector>

namespace practice {

// The grid's column ids. Bid and ask levels lie between 23 and 34.
enum class Column {
    Code,
    Name,
    PreviousClose,
    Open,
    High,
    Low,
    Price,
    Bid,
    Ask,
    Volume,
    Amount,
    LastVolume,
    Change,
    TickChange,
    ChangePercent,
    Amplitude,
    Average,
    PriceEarnings,
    Imbalance,
    SellVolume,
    BuyVolume,
    SellBuyRatio,
    BookDifference,
    VolumeRatio = 35,
    Turnover,
    TradableShares,
    TradableValue,
    TotalValue,
    Balance,
    LongTarget,
    LongStop,
    ShortTarget,
    ShortStop,
    Strength,
    Speed,
    Activity,
    VolumePerDeal,
    TurnoverPerDeal,
};

constexpr int kUsualSpeedMinutes = 5;

using Selection = std::vector<const TradingDay*>;

// One of the fourteen lists that a client knows by number, in the order of its code table. Where funds have no
// lists of their own they count with the shares.
Selection SelectCategory(const Market& market, const Moment& now, int category, bool fundLists);

// Nothing where the grid shows nothing, and for a column that the server does not know.
std::optional<double> ValueOf(const TradingDay& day, Column column, const Moment& now,
                              int speedMinutes = kUsualSpeedMinutes);

struct Ranked {
    const TradingDay* day;
    std::optional<double> value;
};
using Measure = std::function<std::optional<double>(const TradingDay&)>;
enum class Order { Descending = 1, Ascending = 2 };

std::vector<Ranked> Measured(const Selection& selection, const Measure& measure);
// `count` rows from row `first`. Those without a value come last, and equal ones keep their order.
std::vector<Ranked> SortedPage(const std::vector<Ranked>& rows, Order order, size_t first, size_t count);

} // namespace practice
