#include "support/environment.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/grid/engine/grid_cursor.h"
#include "terminal/grid/engine/row_order.h"
#include "terminal/grid/engine/stock_lists.h"

#include <cfloat>
#include <cmath>
#include <random>

namespace {

StockList StocksOf(const GridRows& rows)
{
    StockList stocks;
    std::ranges::transform(rows, std::back_inserter(stocks), &GridRow::stock);
    return stocks;
}

// The order of a plain comparison sort of the rows' keys: by key, where -0.0 equals 0.0, then stock, then position.
// Descending is its exact reverse; a missing key (REPORT_NO_VALUE or NaN) goes last, or counts as REPORT_NO_VALUE.
GridRows ComparedOrder(GridRows rows, const std::vector<double>& keys, bool descending, MissingKeys missing)
{
    struct Entry {
        double key;
        GridRow row;
    };
    const double missingKey = missing == MissingKeys::AsNumbers ? REPORT_NO_VALUE : descending ? -HUGE_VAL : HUGE_VAL;
    std::vector<Entry> entries;
    for (const GridRow& row : rows) {
        const double key = keys[size_t(row.position)];
        entries.push_back({key == REPORT_NO_VALUE || std::isnan(key) ? missingKey : key, row});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return std::tie(a.row.stock, a.row.position) < std::tie(b.row.stock, b.row.position);
    });
    if (descending)
        std::ranges::reverse(entries);
    std::ranges::transform(entries, rows.begin(), &Entry::row);
    return rows;
}

} // namespace

TEST(GridCursorTest, MovesAndWrapsInAListOfTwoAndAHalfPages)
{
    using Place = std::pair<int, int>; // the first row and the current one
    const struct {
        bool pageMode;
        Place from;
        void (GridCursor::*move)();
        Place to;
    } cases[] = {
        {true, {10, 10}, &GridCursor::RowUp, {10, 19}},    {false, {10, 10}, &GridCursor::RowUp, {9, 9}},
        {true, {10, 19}, &GridCursor::RowDown, {10, 10}},  {false, {10, 19}, &GridCursor::RowDown, {11, 20}},
        {true, {20, 24}, &GridCursor::RowDown, {20, 24}},  {true, {0, 3}, &GridCursor::PageDown, {10, 13}},
        {true, {10, 18}, &GridCursor::PageDown, {20, 24}}, {true, {20, 22}, &GridCursor::PageDown, {0, 0}},
        {true, {20, 22}, &GridCursor::PageUp, {10, 12}},   {true, {0, 3}, &GridCursor::PageUp, {15, 15}},
    };
    for (const auto& [pageMode, from, move, to] : cases) {
        GridCursor cursor{25, 10, pageMode, from.first, from.second};
        (cursor.*move)();
        EXPECT_EQ(Place(cursor.firstRow, cursor.currentRow), to) << "from " << from.first << ", " << from.second;
    }
}

TEST(RowOrderTest, MissingKeysComeLastBothWaysAndEqualKeysGoByStock)
{
    const double keys[] = {2, REPORT_NO_VALUE, -1, 2, 9e6};
    const auto keyOf = [&](const GridRow& row) { return keys[row.stock]; };
    GridRows rows = RowsOf({3, 1, 4, 0, 2});
    SortByNumber(rows, keyOf, false);
    EXPECT_EQ(StocksOf(rows), (StockList{2, 0, 3, 4, 1}));
    SortByNumber(rows, keyOf, true);
    EXPECT_EQ(StocksOf(rows), (StockList{4, 3, 0, 2, 1}));
}

TEST(RowOrderTest, NumbersGoAsAComparisonSortPutsThem)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = HUGE_VAL;
    struct Case {
        const char* name;
        StockList stocks; // a row's position is its place here, and its key is keys[position]
        std::vector<double> keys;
    };
    std::vector<Case> cases = {
        {"none", {}, {}},
        {"one row", {7}, {REPORT_NO_VALUE}},
        {"ties, the same stock twice, not in stock order", {5, 2, 5, 0, 9, 2, 1}, {1, 1, -0.0, 0.0, 1, 3, -0.0}},
        {"missing keys, NaN and infinities",
         {3, 1, 4, 8, 5, 9, 2, 6, 0},
         {REPORT_NO_VALUE, kNaN, kInfinity, -kInfinity, -0.0, 5e-324, -1e300, REPORT_NO_VALUE, kInfinity}},
        {"all keys alike", {4, 3, 2, 1}, {2.5, 2.5, 2.5, 2.5}},
        // Keys that differ in the lowest bit alone, or in the sign alone, and the ends of both signs.
        {"neighbours and extremes",
         {6, 2, 9, 0, 7, 3, 8, 1, 5, 4},
         {std::nextafter(1.0, 2.0), 1.0, std::nextafter(1.0, 0.0), -5e-324, 5e-324, -DBL_MAX, DBL_MAX, -0.0,
          std::nextafter(-1.0, -2.0), -1.0}},
    };
    // A market in stock order and the same stocks shuffled, with keys as the columns give them: prices that were
    // floats, percentages of full doubles, volumes, repeated values, signs and missing ones.
    std::mt19937 random(28);
    Case market{"a market in stock order", {}, {}};
    for (int stock = 0; stock < 5000; ++stock) {
        const double price = float(int(random() % 5000)) / 100;
        const double choices[] = {price,
                                  (price - 20) / 20 * 100,
                                  double(random() % 900000),
                                  double(int(random() % 7) - 3),
                                  -price,
                                  REPORT_NO_VALUE,
                                  kNaN};
        market.stocks.push_back(stock);
        market.keys.push_back(choices[random() % 100 < 97 ? random() % 5 : 5 + random() % 2]);
    }
    Case shuffled = market;
    shuffled.name = "a market shuffled, some stocks twice";
    std::ranges::shuffle(shuffled.stocks, random);
    for (int i = 0; i < 300; ++i)
        shuffled.stocks[random() % shuffled.stocks.size()] = int(random() % 5000);
    cases.push_back(std::move(market));
    cases.push_back(std::move(shuffled));

    for (const Case& test : cases)
        for (const bool descending : {false, true})
            for (const MissingKeys missing : {MissingKeys::Last, MissingKeys::AsNumbers}) {
                GridRows rows = RowsOf(test.stocks);
                SortByNumber(
                    rows, [&](const GridRow& row) { return test.keys[size_t(row.position)]; }, descending, missing);
                EXPECT_EQ(rows, ComparedOrder(RowsOf(test.stocks), test.keys, descending, missing))
                    << test.name << (descending ? ", descending" : ", ascending")
                    << (missing == MissingKeys::Last ? ", missing last" : ", missing as numbers");
            }
}

TEST(RowOrderTest, NamesGoByTheirGbkBytes)
{
    const QStringList names = {"中信", "安泰", "*ST兴业", "万科"};
    GridRows rows = RowsOf({0, 1, 2, 3});
    SortByText(
        rows, [&](const GridRow& row) { return names[row.stock]; }, false);
    EXPECT_EQ(StocksOf(rows), (StockList{2, 1, 3, 0}));
}

TEST(StockListsTest, CommandsNameTheirListsButNoGroupThatIsAbsent)
{
    g_stockGroups.resize(2);
    const std::pair<int, ListId> lists[] = {{32851, {kCategoryAShares}},  {9123, ListId::Sector(100)},
                                            {9252, ListId::Sector(251)},  {9301, {51}},
                                            {33696, ListId::Sector(400)}, {33796, ListId::Sector(300)},
                                            {33995, ListId::Sector(99)},  {7220, ListId::Group(1, 1)}};
    for (const auto& [command, list] : lists) {
        EXPECT_EQ(ListOfCommand(command), list) << command;
        EXPECT_EQ(CommandOfList(list), command);
    }
    for (const int command : {7103, 7237, 9000, 12036, 18000})
        EXPECT_FALSE(ListOfCommand(command)) << command;

    EXPECT_EQ(UnpackListId(0x30005), ListId::Sector(205));
    EXPECT_EQ(UnpackListId(0x40005), ListId::Sector(305));
}
