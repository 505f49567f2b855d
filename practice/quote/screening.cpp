#include "practice/quote/screening.h"

#include "platform/gbk.h"
#include "practice/market/company.h"
#include "practice/market/figures.h"

#include <QtEndian>

#include <algorithm>

namespace practice {

namespace {

enum Class : unsigned {
    MainBoard = 0x01,
    BShares = 0x02,
    Funds = 0x04,
    Bonds = 0x08,
    Warrants = 0x20,
    SmallBoard = 0x80,
    ThirdBoard = 0x100,
    Indexes = 0x200,
    AShares = MainBoard | SmallBoard,
    Tradable = Indexes - 1,
};

constexpr int kBoth = -1;

struct Category {
    int market;
    unsigned classes;
};
constexpr Category kCategories[] = {
    {kShanghai, AShares}, {kShanghai, BShares}, {kShenzhen, AShares},    {kShenzhen, BShares}, {kShanghai, Bonds},
    {kShenzhen, Bonds},   {kBoth, AShares},     {kBoth, BShares},        {kBoth, Bonds},       {kBoth, Funds},
    {kBoth, Tradable},    {kBoth, Indexes},     {kShenzhen, SmallBoard}, {kBoth, Warrants},
};

Class ClassOf(const Security& security, bool fundLists)
{
    switch (security.kind) {
    case Kind::Index: return Indexes;
    case Kind::AShare: return security.market == kShenzhen && security.code[2] == u'2' ? SmallBoard : MainBoard;
    case Kind::BShare: return BShares;
    case Kind::ThirdBoard: return ThirdBoard;
    case Kind::ClosedFund: return Funds;
    case Kind::ListedFund: return fundLists || security.market == kShanghai ? Funds : Bonds;
    case Kind::Warrant: return Warrants;
    default: return Bonds;
    }
}

// Texts order as the number that their first bytes make.
double TextKey(const QString& text)
{
    return double(qFromBigEndian<quint64>(ToGbk(text).leftJustified(8, 0).constData()));
}

std::optional<double> BookValue(const TradingDay& day, int column)
{
    struct Cell {
        int column;
        bool ask;
        int level;
        bool volume;
    };
    static constexpr Cell kCells[] = {
        {7, false, 0, false},  {8, true, 0, false},   {23, false, 0, true}, {24, true, 0, true},  {25, false, 0, false},
        {26, true, 0, false},  {27, false, 1, false}, {28, false, 1, true}, {29, true, 1, false}, {30, true, 1, true},
        {31, false, 2, false}, {32, false, 2, true},  {33, true, 2, false}, {34, true, 2, true},
    };
    const Cell* cell = std::ranges::find(kCells, column, &Cell::column);
    if (cell == std::end(kCells))
        return std::nullopt;
    const Book book = day.BookAfter(day.LastTrade());
    const BookLevel& level = (cell->ask ? book.asks : book.bids)[cell->level];
    return cell->volume ? double(level.volume) : level.price;
}

std::optional<double> AccountValue(const TradingDay& day, Column column, const Moment& now)
{
    const Accounts accounts = AccountsOf(day.Listed(), now.date);
    if (accounts.tradableShares <= 0)
        return std::nullopt;
    const double turnover = double(day.Total().volume) * day.Listed().lotSize / accounts.tradableShares / 100;
    const double yearsEarnings = accounts.EarningsPerShare() * 12 / accounts.months;
    switch (column) {
    case Column::PriceEarnings: return yearsEarnings > 0 ? std::optional(day.Price() / yearsEarnings) : std::nullopt;
    case Column::Turnover: return turnover;
    case Column::TurnoverPerDeal: return turnover / std::max(day.DealsBy(day.Steps()), 1);
    case Column::TradableShares: return accounts.tradableShares;
    case Column::TradableValue: return accounts.tradableShares * day.Price();
    default: return accounts.totalShares * day.Price();
    }
}

std::optional<double> StanceValue(const TradingDay& day, Column column)
{
    const Stance stance = StanceOf(day);
    if (stance.isLong != (column == Column::LongTarget || column == Column::LongStop))
        return std::nullopt;
    return column == Column::LongTarget || column == Column::ShortTarget ? stance.target : stance.stop;
}

std::optional<double> TradedValue(const TradingDay& day, Column column, int speedMinutes)
{
    const Bar& total = day.Total();
    const double sold = double(total.volume) - total.buyVolume;
    switch (column) {
    case Column::Open: return total.open;
    case Column::High: return total.high;
    case Column::Low: return total.low;
    case Column::Price: return total.close;
    case Column::Volume: return total.volume;
    case Column::Amount: return total.amount;
    case Column::LastVolume: return day.LastTrade().volume;
    case Column::Change: return total.close - day.PreviousClose();
    case Column::TickChange: return day.LastTrade().change;
    case Column::ChangePercent:
    case Column::Strength: return day.Change() * 100;
    case Column::Amplitude: return (total.high - total.low) / day.PreviousClose() * 100;
    case Column::Average:
    case Column::Balance: return day.Average();
    case Column::Imbalance: return TotalsOf(day.BookAfter(day.LastTrade())).Imbalance();
    case Column::BookDifference: {
        const BookTotals totals = TotalsOf(day.BookAfter(day.LastTrade()));
        return totals.bids - totals.asks;
    }
    case Column::SellVolume: return sold;
    case Column::BuyVolume: return total.buyVolume;
    case Column::SellBuyRatio: return sold / total.buyVolume;
    case Column::VolumeRatio: return VolumeRatio(day);
    case Column::LongTarget:
    case Column::LongStop:
    case Column::ShortTarget:
    case Column::ShortStop: return StanceValue(day, column);
    case Column::Speed: return day.ChangeOver(speedMinutes) * 100;
    case Column::Activity: return day.DealsBy(day.Steps());
    case Column::VolumePerDeal: return double(total.volume) / day.DealsBy(day.Steps());
    default: return BookValue(day, int(column));
    }
}

} // namespace

Selection SelectCategory(const Market& market, const Moment& now, int category, bool fundLists)
{
    if (category < 0 || category >= std::ssize(kCategories))
        return {};
    auto [wantedMarket, classes] = kCategories[category];
    if (!fundLists)
        classes |= classes == AShares ? Funds : classes == Bonds ? Warrants | ThirdBoard : 0;

    Selection selection;
    for (const Security& security : market.Securities()) {
        const bool inMarket = wantedMarket == kBoth ? security.market <= kShanghai : security.market == wantedMarket;
        if (inMarket && classes & ClassOf(security, fundLists))
            selection.push_back(&market.Today(security, now));
    }
    return selection;
}

std::optional<double> ValueOf(const TradingDay& day, Column column, const Moment& now, int speedMinutes)
{
    switch (column) {
    case Column::Code: return TextKey(day.Listed().code);
    case Column::Name: return TextKey(day.Listed().name);
    case Column::PreviousClose: return day.PreviousClose();
    case Column::PriceEarnings:
        // Where a future has its open interest.
        if (day.Listed().kind == Kind::Future)
            return OpenInterest(day.Listed(), day.Total());
        [[fallthrough]];
    case Column::Turnover:
    case Column::TurnoverPerDeal:
    case Column::TradableShares:
    case Column::TradableValue:
    case Column::TotalValue: return AccountValue(day, column, now);
    default: return day.Steps() > 0 ? TradedValue(day, column, speedMinutes) : std::nullopt;
    }
}

std::vector<Ranked> Measured(const Selection& selection, const Measure& measure)
{
    std::vector<Ranked> rows;
    rows.reserve(selection.size());
    for (const TradingDay* day : selection)
        rows.push_back({day, measure(*day)});
    return rows;
}

std::vector<Ranked> SortedPage(const std::vector<Ranked>& rows, Order order, size_t first, size_t count)
{
    struct Key {
        double value;
        size_t row;
        bool operator<(const Key& other) const { return value != other.value ? value < other.value : row < other.row; }
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const Ranked& row : rows)
        keys.push_back({!row.value ? HUGE_VAL : order == Order::Ascending ? *row.value : -*row.value, keys.size()});

    const size_t end = std::min(first + count, keys.size());
    std::partial_sort(keys.data(), keys.data() + end, keys.data() + keys.size());
    std::vector<Ranked> page;
    for (size_t i = first; i < end; ++i)
        page.push_back(rows[keys[i].row]);
    return page;
}

} // namespace practice
