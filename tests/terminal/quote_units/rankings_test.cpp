#include "platform/profile.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_units/rankings/deep_ranking_units.h"
#include "terminal/quote_units/rankings/zh_sort_dialog.h"
#include "terminal/quote_units/rankings/zh_sort_unit.h"
#include "terminal/quote_units/unit_host.h"
#include "terminal/workspace/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

using enum RankingType;
using enum UnitType;

namespace {

using RankingTest = QuoteUnitTest;

StockIndex StockOf(const RankingBoard& board, RankingType type, int row)
{
    const SecurityId& security = board.List(type).at(row).security;
    return g_stockTable->FindIndex(security.code, security.market);
}

CZhSortDlg* ShownRankingWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* ranking = dynamic_cast<CZhSortDlg*>(window); ranking && ranking->isVisible())
            return ranking;
    return nullptr;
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

// A change of category or layout leaves only the grid until its answer, and only the answer to that request counts.
TEST_F(RankingTest, TheWindowShowsItsListsFromTheAnswerToItsChange)
{
    g_commands.RunFunction({FunctionGroup::Frame, 81});
    auto* window = ShownRankingWindow();
    ASSERT_TRUE(window);
    const struct {
        std::function<void()> step;
        bool hasData;
        size_t rows;
    } steps[] = {
        {[] {}, false, 0},
        {[this] { Settle(); }, true, 6},
        // The last answer on the line is the keep-alive's, for another owner.
        {[&] { SendMsg(window, UM_HQ_ANSWER, MsgParam(QuoteChannel::Quote)); }, true, 6},
        {[] { g_commands.Run(CMD_RANKING_ROW); }, false, 6},
        {[this] { Settle(); }, true, 20},
        {[] {
             g_commands.RunFunction({FunctionGroup::Frame, 83});
         },
         false, 0},
        {[this] { Settle(); }, true, 20},
    };
    for (size_t step = 0; step < std::size(steps); ++step) {
        steps[step].step();
        EXPECT_EQ(window->HasData(), steps[step].hasData) << "step " << step;
        EXPECT_EQ(window->Board().List(Rise).size(), steps[step].rows) << "step " << step;
    }
    g_commands.Run(CMD_RANKING_GRID);
    delete window;
}

// 20 pixels above the screen's bottom, 4 less in the simple mode, and clear of the frame's status bar while it shows.
TEST_F(RankingTest, TheWindowStandsAtTheBottomRightAtEveryShow)
{
    QMainWindow frame;
    frame.setStatusBar(new QStatusBar);
    frame.show();
    g_mainWindow = &frame;
    const struct {
        bool statusBar, bigStatusBar, simpleMode;
        int gap;
    } cases[] = {
        {false, false, false, 20}, {false, false, true, 16}, {true, false, false, 48},
        {true, true, false, 51},   {true, true, true, 47},
    };
    g_commands.RunFunction({FunctionGroup::Frame, 81});
    auto* window = ShownRankingWindow();
    ASSERT_TRUE(window);
    for (const auto& [statusBar, bigStatusBar, simpleMode, gap] : cases) {
        window->hide();
        frame.statusBar()->setVisible(statusBar);
        g_settings.bigStatusBar = bigStatusBar;
        g_settings.simpleMode = simpleMode;
        window->show();
        const QRect room = window->screen()->availableGeometry();
        EXPECT_EQ(window->geometry().right(), room.right()) << gap;
        EXPECT_EQ(window->geometry().bottom(), room.bottom() - gap) << gap;
    }
    delete window;
    g_mainWindow = nullptr;
}

TEST_F(RankingTest, TheWindowHandsTypingAndFunctionKeysToTheViewBehind)
{
    struct KeyView : CTerminalView {
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
        std::vector<int> keys;
    } view;
    view.resize(400, 300);
    ShowAndActivate(view);
    g_viewRegistry.SetActive(&view);
    constexpr int kIndexChartCommand = 33990;
    int indexCharts = 0;
    g_commands.Add(
        {.id = kIndexChartCommand, .text = "上证领先", .key = Qt::Key_F3, .action = {[&] { ++indexCharts; }}});
    g_commands.RunFunction({FunctionGroup::Frame, 81});
    Settle();
    auto* window = dynamic_cast<CZhSortDlg*>(QApplication::activeWindow());
    ASSERT_TRUE(window);

    // A command's key runs it; the view's own keys and the spirit's reach the view; the window keeps the rest.
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F8, Qt::Key_6, Qt::Key_Delete, Qt::Key_F12, Qt::Key_Down})
        QTest::keyClick(window, key);
    QCoreApplication::sendPostedEvents(&view);
    EXPECT_EQ(indexCharts, 1);
    EXPECT_EQ(view.keys, (std::vector<int>{Qt::Key_F8, Qt::Key_6, Qt::Key_Delete}));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(view.keys.size(), 3U);
    g_viewRegistry.SetActive(nullptr);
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
