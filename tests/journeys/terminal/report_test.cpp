#include "journeys/terminal/journey.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/hot_block_report.h"
#include "terminal/grid/reports/interval_report.h"
#include "terminal/grid/reports/report_commands.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace {

class ReportJourney : public TerminalJourney {
protected:
    static CHisView& View() { return dynamic_cast<CHisView&>(*g_viewRegistry.ActiveView()); }
    static int AnalysisViews()
    {
        return int(std::ranges::count(g_viewRegistry.Views(), QString(kComView), &CTerminalView::TypeName));
    }
};

} // namespace

TEST_F(ReportJourney, PeriodRankingOpensTheTurnoverRanking)
{
    const WhenShown dialog("阶段排行", [](QWidget& window) {
        Click("rank1", &window);
        Click("rangeKind1", &window);
        Click("rangeKind0", &window);
        EXPECT_EQ(Get<QComboBox>("range", &window).currentText(), "深沪Ａ股");
        Screenshot(window, "period_ranking");
        ClickButton("确定", &window);
    });
    ChooseMenu("阶段排行");
    ASSERT_TRUE(Eventually([] { return ViewType() == kHisView; }));
    DeliverEvents();
    auto& report = dynamic_cast<CIntervalReport&>(*View().Shown());
    EXPECT_TRUE(report.GetTitleLine().title == "区间分析报表--换手率排名");
    EXPECT_EQ(View().windowTitle(), "报表分析-深沪Ａ股");
    // The installation's day files, ranked by turnover from the top.
    const StockList stocks = report.GetStockList();
    EXPECT_EQ(stocks.size(), GetRangeStocks(kRangeCategory, kCategoryAShares).size());
    std::vector<double> turnovers;
    for (const StockIndex stock : stocks)
        if (const double turnover = report.Record(stock)[9].value; turnover != REPORT_NO_VALUE)
            turnovers.push_back(turnover);
    EXPECT_GT(turnovers.size(), 10U);
    EXPECT_TRUE(std::ranges::is_sorted(turnovers, std::greater()));
    Screenshot(Frame(), "report_turnover");

    ShowAndActivate(Frame());
    Press(Qt::Key_Tab); // round to the hot sectors of today
    ASSERT_EQ(View().ShownReport(), kHotBlockReport);
    ASSERT_TRUE(g_commands.Run(CMD_FIRST_BLOCK_KIND + int(HotBlockKind::Industry)));
    auto& sectors = dynamic_cast<CHotBlockReport&>(*View().Shown());
    ASSERT_EQ(sectors.Kind(), HotBlockKind::Industry);
    ASSERT_FALSE(sectors.Rows().empty());
    Screenshot(Frame(), "report_hot_industries");

    // The sector of the first row opens in the quote list.
    const hot_block_entry industry = sectors.Blocks()[sectors.Rows().front().position];
    const QPoint row = sectors.RowRect(0).center();
    QTest::mouseClick(&sectors, Qt::LeftButton, {}, row);
    QTest::mouseDClick(&sectors, Qt::LeftButton, {}, row);
    ASSERT_TRUE(Eventually([] { return ViewType() == kGridView; }));
    auto* grid = ActiveGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetListType(), industry.List());
    EXPECT_EQ(grid->GetStockList(), industry.Stocks());
}

TEST_F(ReportJourney, AStockOpensInAFurtherAnalysisViewWhileThereAreFewerThanThree)
{
    ASSERT_TRUE(g_commands.Run(CMD_HISTORY_REPORT));
    ASSERT_TRUE(Eventually([] { return ViewType() == kHisView; }));
    DeliverEvents();
    CHisView* his = &View();
    const StockList rows = his->Shown()->GetStockList();
    ASSERT_GT(rows.size(), 1U);
    Press(Qt::Key_Down);
    const StockIndex second = his->Shown()->GetCurrentStock();

    for (int opened = AnalysisViews(); opened < 3; ++opened) {
        g_viewRegistry.SetActive(his);
        ASSERT_TRUE(g_commands.Run(CMD_OPEN_STOCK_IN_NEW_WINDOW));
        ASSERT_EQ(AnalysisViews(), opened + 1);
        EXPECT_EQ(ViewType(), kComView);
        EXPECT_EQ(g_viewRegistry.ActiveView()->GetCurrentStock(), second);
        EXPECT_EQ(g_viewRegistry.ActiveView()->GetStockList(), rows);
    }
    g_viewRegistry.SetActive(his);
    EXPECT_FALSE(g_commands.IsEnabled(CMD_OPEN_STOCK_IN_NEW_WINDOW));
    // The sectors list no stocks to open.
    ASSERT_TRUE(g_commands.Run(CMD_HOT_BLOCK_REPORT));
    EXPECT_FALSE(his->Shown()->CanOpenInNewWindow());
}
