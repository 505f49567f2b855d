#include "platform/profile.h"
#include "terminal/quote_units/rankings/deep_ranking_units.h"
#include "terminal/quote_units/rankings/zh_sort_dialog.h"
#include "terminal/quote_units/rankings/zh_sort_unit.h"
#include "terminal/quote_units/unit_host.h"

#include <QApplication>

using enum RankingType;
using enum UnitType;

namespace {

using RankingTest = QuoteUnitTest;

StockIndex StockOf(const RankingBoard& board, RankingType type, int row)
{
    const SecurityId& security = board.List(type).at(row).security;
    return g_stockTable->FindIndex(security.code, security.market);
}

TEST_F(RankingTest, TheKeysWalkTheCellsInTheOrderOfTheLayoutFile)
{
    CZhSortUnit& unit = Open<CZhSortUnit>(ZHSORT_UNIT, 0, kNoStock, {0, 0, 600, 320});
    Profile layout(TestDirectory() + "layout.sp");
    layout.SetText("STEP0", "SortOpt", "801234567");
    layout.SetInt("STEP0", "GPType", 99);
    unit.LoadOptions(layout, "STEP0");
    EXPECT_EQ(unit.Board().category, kCategoryAShares);
    EXPECT_EQ(unit.SelectedStock(), StockOf(unit.Board(), Amount, 0));
    Press(Qt::Key_Right);
    EXPECT_EQ(unit.SelectedStock(), StockOf(unit.Board(), Fall, 0));
    Press(Qt::Key_Right);
    Press(Qt::Key_Up);
    EXPECT_EQ(unit.SelectedStock(), StockOf(unit.Board(), Range, 5));

    layout.SetText("STEP0", "SortOpt", "999");
    unit.LoadOptions(layout, "STEP0");
    unit.SaveOptions(layout, "STEP0");
    EXPECT_EQ(layout.Text("STEP0", "SortOpt"), "012345678");
}

TEST_F(RankingTest, OfflineStocksWithoutAValueComeLast)
{
    const StockList stocks = GetCategoryStocks(kCategoryShB);
    ASSERT_GE(stocks.size(), 2U);
    for (int i = 0; const StockIndex stock : stocks) {
        quote_snapshot quote{};
        quote.prevClose = i == 0 ? 0 : 10;
        quote.last = 10 + float(i++);
        g_stockTable->SetQuote(MARKET_SH, g_stockTable->GetRecord(stock)->position, quote);
    }
    RankingBoard board;
    board.SetLists(RankLocally(kCategoryShB));
    EXPECT_EQ(StockOf(board, Rise, 0), stocks.back());
    EXPECT_EQ(StockOf(board, Fall, 0), stocks[1]);
    EXPECT_EQ(StockOf(board, Fall, int(stocks.size()) - 1), stocks[0]);
    EXPECT_TRUE(board.List(SpeedUp).empty());
}

TEST_F(RankingTest, TheWindowFollowsItsCommands)
{
    g_commands.RunFunction({FunctionGroup::Frame, 81});
    Settle();
    auto* window = dynamic_cast<CZhSortDlg*>(QApplication::activeWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "综合排名 - 上证Ａ股");
    EXPECT_EQ(window->Board().List(Rise).size(), 6U);
    g_commands.Run(CMD_RANKING_ROW);
    Settle();
    EXPECT_EQ(window->Board().List(Rise).size(), 20U);
    g_commands.Run(CMD_RANKING_GRID);
    delete window;
}

TEST_F(RankingTest, EachDeepRankingFillsBothItsLists)
{
    // The sells above the buys, each under its own title.
    const std::pair<UnitType, std::array<QStringList, 2>> rankings[] = {
        {SCANCEL_UNIT, {{{"委卖撤单", "撤单量", "委托价"}, {"委买撤单", "撤单量", "委托价"}}}},
        {TCANCEL_UNIT, {{{"委卖撤单", "", "撤单量"}, {"委买撤单", "", "撤单量"}}}},
        {WTRANK_UNIT, {{{"委卖排名", "委托量", "成交量"}, {"委买排名", "委托量", "成交量"}}}},
        {HYCJ_UNIT, {{{"行业成交额排名", "", "成交额"}, {}}}},
    };
    for (const auto& [type, headers] : rankings) {
        CDeepRankingUnit& unit = Open<CDeepRankingUnit>(type, 0, AnyIndex("600000"), {0, 0, 188, 400});
        EXPECT_FALSE(unit.grab().isNull());
        const std::array<CDeepRankingUnit::List, 2> lists = unit.Lists();
        for (int side = 0; side < 2; ++side) {
            EXPECT_FALSE(lists[side].rows.empty()) << int(type);
            EXPECT_EQ(lists[side].header, headers[side]) << int(type);
        }
    }
}

} // namespace
