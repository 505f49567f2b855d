#include "support/environment.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/grid/engine/grid_cursor.h"
#include "terminal/grid/engine/row_order.h"
#include "terminal/grid/engine/stock_lists.h"

namespace {

StockList StocksOf(const GridRows& rows)
{
    StockList stocks;
    std::ranges::transform(rows, std::back_inserter(stocks), &GridRow::stock);
    return stocks;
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
