// The strength, hot-sector and history reports in the report view, over hand-made day bars and quotes.
#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/grid/commands.h"
#include "terminal/grid/quotes/grid_view.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/history_report.h"
#include "terminal/grid/reports/hot_block_report.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/stop_at_first_step.h"
#include "terminal/grid/reports/strength_report.h"
#include "terminal/workspace/view_registry.h"

#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

using testing::ElementsAre;

namespace {

BarList Closes(const std::vector<std::pair<int, float>>& closes)
{
    BarList bars;
    for (const auto& [date, close] : closes)
        bars.push_back(FlatBar(date, close));
    return bars;
}

class StockReportsTest : public SecuritiesTest {
protected:
    // Six trading days to today, 12 June. The index rises 10% on the last, the bank 20%; the steel company was
    // listed on the 10th and rises 25% on the last; the television maker has no bars.
    StockReportsTest()
    {
        RegisterGridCommands(g_commands);
        RegisterReportCommands(g_commands);
        const int days[] = {20240605, 20240606, 20240607, 20240610, 20240611, 20240612};
        StoreDayBars(
            kShIndex,
            Closes({{days[0], 100}, {days[1], 100}, {days[2], 100}, {days[3], 100}, {days[4], 100}, {days[5], 110}}));
        StoreDayBars(
            kShBank,
            Closes({{days[0], 10}, {days[1], 10}, {days[2], 10}, {days[3], 10}, {days[4], 10}, {days[5], 12}}));
        StoreDayBars(kShSteel, Closes({{days[3], 4}, {days[4], 4}, {days[5], 5}}));
        RecordOf(kShBank)->tradableShares = 10;
        SetBlockMembers(BlockId::Own(), {kShBank, kShSteel, kShTv});
        g_settings.hisViewTq = false;
        g_settings.firstHisGpType = kCategoryOwnStocks;
        g_settings.qrParams = {1, 2, 3, 4, 5};
        g_settings.lastZbSort = "MA";
        g_settings.curBlockFlag = int(HotBlockKind::User);
    }
    ~StockReportsTest() override { g_viewRegistry.RemoveAll(); }

    void Open(int report)
    {
        g_startReport = report;
        m_view = static_cast<CHisView*>(g_viewRegistry.AddView(kHisView));
        m_view->setParent(&m_window);
        m_view->setGeometry(0, 0, 1400, 500);
        m_view->show();
        m_window.show();
        DeliverEvents(); // the first computation, whose progress window takes the focus for a while
        ShowAndActivate(m_window);
        g_viewRegistry.SetActive(m_view);
    }

    template <typename Report>
    Report& Shown() const
    {
        return static_cast<Report&>(*m_view->Shown());
    }

    int ColumnOf(const QString& caption) const
    {
        const auto& columns = m_view->Shown()->Columns();
        const auto found = std::ranges::find(columns, caption, &GridColumn::caption);
        return found == columns.end() ? -1 : int(found - columns.begin());
    }

    QStringList Texts(const QString& caption) const
    {
        QStringList texts;
        const CReportGrid& report = *m_view->Shown();
        for (const GridRow& row : report.Rows())
            texts << report.GetCell(row, ColumnOf(caption)).text.trimmed();
        return texts;
    }

    // As the export writes them.
    QStringList ExportedLines() const
    {
        const QString path = TestDirectory() + "/report.txt";
        Answer("导出成功", Button::Cancel);
        EXPECT_TRUE(m_view->Shown()->Export({path, ExportFormat::Text, true}));
        return FromGbk(ReadFile(path).value_or("")).split("\r\n", Qt::SkipEmptyParts);
    }

    static void Trade(StockIndex stock, float price)
    {
        quote_snapshot quote = g_stockTable->GetQuote(RecordOf(stock));
        quote.last = quote.open = quote.high = quote.low = price;
        quote.volume = 1000;
        quote.amount = price * 100000;
        SetTestQuote(stock, quote);
    }

    QWidget m_window;
    CHisView* m_view = nullptr;
};

} // namespace

TEST_F(StockReportsTest, StrengthIsAbsoluteForOwnStocksAndRelativeToTheIndexForACategory)
{
    Open(kStrengthReport);
    EXPECT_EQ(m_view->windowTitle(), "报表分析-自选股");
    EXPECT_EQ(Shown<CStrengthReport>().Benchmark(), kNoStock);
    EXPECT_THAT(Texts("今日强"), ElementsAre("20.00", "25.00", "---"));
    EXPECT_THAT(Texts("2日强"), ElementsAre("20.00", "25.00", "---"));
    EXPECT_THAT(Texts("3日强"), ElementsAre("20.00", "---", "---")); // three bars are not more than three days
    // Without bars, today's quote still makes a day.
    EXPECT_THAT(Texts("收盘"), ElementsAre("12.00", "5.00", "4.50"));

    m_view->ShowList({kCategoryIndexes});
    CStrengthReport& report = Shown<CStrengthReport>();
    EXPECT_EQ(report.Benchmark(), kShIndex);
    EXPECT_EQ(report.GetCell({kShIndex, 0}, ColumnOf("今日强")).text, "0.00");
    Screenshot(*m_view, "strength_report_index");

    m_view->ShowList({kCategoryShA});
    EXPECT_EQ(report.Record(kShBank)[strength_record::Today], 10);
    report.SetBenchmark(kShBank);
    report.SetBenchmark(kShSteel);
    EXPECT_NEAR(report.Record(kShBank)[strength_record::Today], -5, 1e-9);
    EXPECT_EQ(report.Record(kShSteel)[strength_record::Today], 0);
    EXPECT_EQ(report.Record(kShBank)[strength_record::Close], 12);
}

TEST_F(StockReportsTest, NewDayCountsRetitleTheColumnsAndComputeAgain)
{
    Open(kStrengthReport);
    const WhenShown dialog("设定参数", [](QWidget& window) {
        ClickButton("缺省参数", &window);
        ClickButton("确定", &window);
    });
    ASSERT_TRUE(g_commands.Run(CMD_STRENGTH_PARAMETERS));
    EXPECT_EQ(g_settings.qrParams, (std::array<int, 5>{3, 5, 10, 20, 60}));
    EXPECT_GE(ColumnOf("60日强"), 0);
    EXPECT_THAT(Texts("3日强"), ElementsAre("20.00", "---", "---"));
    EXPECT_THAT(Texts("5日强"), ElementsAre("20.00", "---", "---"));
}

TEST_F(StockReportsTest, StrengthExportsTheBenchmarkBelowTheCaptions)
{
    Open(kStrengthReport);
    m_view->ShowList({kCategoryShA});
    const QStringList lines = ExportedLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("基准:上证指数")) << lines[0];
    EXPECT_TRUE(lines[2].startsWith("999999\t上证指数\t10.000\t")) << lines[2];
}

TEST_F(StockReportsTest, HotBlocksOfTodayFollowTheQuotesAndOpenInTheQuoteList)
{
    Trade(kShBank, 8.8F);  // +10%
    Trade(kShSteel, 3.9F); // -2.5%
    Open(kHotBlockReport);
    CHotBlockReport& report = Shown<CHotBlockReport>();
    EXPECT_EQ(m_view->windowTitle(), "报表分析-自定义板块");
    EXPECT_TRUE(report.IsToday());
    EXPECT_THAT(Texts("板块名称"), ElementsAre("自选股", "条件股"));
    EXPECT_THAT(Texts("涨幅%"), ElementsAre("3.75", "---"));
    EXPECT_THAT(Texts("涨股比"), ElementsAre("1/3", "---"));
    EXPECT_THAT(Texts("领涨股票"), ElementsAre("浦发银行", "- -- --"));
    EXPECT_FALSE(m_view->GetCurrentStock() >= 0);
    Screenshot(*m_view, "hot_block_report");

    // Names sort both ways, starting descending, as every other column of the sectors does.
    const QPoint names = report.CaptionRect(ColumnOf("板块名称")).center();
    QTest::mouseClick(&report, Qt::LeftButton, {}, names);
    EXPECT_THAT(Texts("板块名称"), ElementsAre("自选股", "条件股"));
    QTest::mouseClick(&report, Qt::LeftButton, {}, names);
    EXPECT_THAT(Texts("板块名称"), ElementsAre("条件股", "自选股"));
    QTest::mouseClick(&report, Qt::LeftButton, {}, report.CaptionRect(ColumnOf("涨幅%")).center());
    // The file sets the order apart by two blanks, as the screen does by its gap.
    const report_title title = static_cast<const CReportGrid&>(report).GetTitleLine();
    EXPECT_EQ(title.pairs.back().second, " 按『涨幅%』降序");
    EXPECT_EQ(ExportedLines().front(), title.title + title.pairs.front().second + "   按『涨幅%』降序");
    // A sector without a leader says so from the left, where the leaders' names start.
    EXPECT_TRUE(report.GetCell(report.Rows()[1], ColumnOf("领涨股票")).leftAligned);
    EXPECT_FALSE(report.GetCell(report.Rows()[1], ColumnOf("涨幅%")).leftAligned);

    Press(Qt::Key_Down);
    report.FillBlocks(); // as the timer renews today's figures: the cursor stays
    ASSERT_EQ(report.Cursor().currentRow, 1);
    ASSERT_TRUE(g_commands.Run(CMD_OPEN_BLOCK));
    auto* grid = static_cast<CGridView*>(FindViewByType(kGridView));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Grid().GetListType(), ListId{kCategoryConditionStocks});
}

TEST_F(StockReportsTest, TabGoesToHotBlocksAndADoubleClickOpensAnIndustry)
{
    RecordOf(kShSteel)->base.industry = 2;
    Trade(kShSteel, 4.2F);
    Open(kIntervalReport);
    Press(Qt::Key_Tab);
    ASSERT_EQ(m_view->ShownReport(), kHotBlockReport);
    ASSERT_TRUE(g_commands.Run(CMD_FIRST_BLOCK_KIND + int(HotBlockKind::Industry)));
    CHotBlockReport& report = Shown<CHotBlockReport>();
    EXPECT_TRUE(g_commands.IsChecked(CMD_FIRST_BLOCK_KIND + int(HotBlockKind::Industry)));
    ASSERT_EQ(report.Rows().size(), size_t(IndustryNames().size()));
    // Ranked by the change, the steel company's industry leads.
    ASSERT_EQ(report.Rows().front().position, 1);
    Screenshot(*m_view, "hot_block_industries");

    const QPoint row = report.RowRect(0).center();
    QTest::mouseClick(&report, Qt::LeftButton, {}, row);
    QTest::mouseDClick(&report, Qt::LeftButton, {}, row);
    auto* grid = static_cast<CGridView*>(FindViewByType(kGridView));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Grid().GetListType(), ListId::Sector(kRangeIndustries + 1));
    EXPECT_EQ(grid->Grid().GetStockList(), StockList{kShSteel});
}

TEST_F(StockReportsTest, HotBlocksOverAnIntervalComeFromTheDayBars)
{
    Open(kHotBlockReport);
    CHotBlockReport& report = Shown<CHotBlockReport>();
    const QScopedValueRollback complete(g_todayDayDataComplete, true);
    Answer("本地日线数据太少");
    report.SetInterval(20240611, 20240612);
    EXPECT_FALSE(report.IsToday());
    EXPECT_EQ(report.Interval().first, 20240611);
    // From the closes of the 10th: the bank 10 -> 12, the steel company 4 -> 5; the television maker has only
    // today's quote, unchanged.
    EXPECT_THAT(Texts("涨幅%"), ElementsAre("15.00", "---"));
    EXPECT_THAT(Texts("成交量"), ElementsAre("40.00", "---")); // 4,000 shares in hundreds
    EXPECT_TRUE(ExportedLines().front().contains(" 区间:")) << ExportedLines().front();
}

// A download that was offered and did not complete, or one that has not begun, leaves 今日 with a word.
TEST_F(StockReportsTest, AnIntervalThatCannotBeTakenSaysWhy)
{
    Open(kHotBlockReport);
    CHotBlockReport& report = Shown<CHotBlockReport>();
    const QScopedValueRollback online(g_isOnline, true);
    const QScopedValueRollback download(g_runDayDataDownload, std::function<void()>([] {}));
    const QScopedValueRollback dataDate(g_localDataDate, 20240620);
    Answer("本地日线数据可能不全", Button::Yes);
    Answer("日线数据没有下载完整");
    report.SetInterval(20240611, 20240612);
    EXPECT_TRUE(report.IsToday());
    EXPECT_TRUE(AllAnswered());
}

TEST_F(StockReportsTest, HistoryShowsTheBarsOfADayAndStepsBetweenTradingDays)
{
    Open(kHistoryReport);
    CHistoryReport& report = Shown<CHistoryReport>();
    EXPECT_EQ(report.ReportDate(), 20240612);
    EXPECT_THAT(Texts("代码   "), ElementsAre("600005", "600000", "600839")); // by 涨幅%, from the top
    EXPECT_THAT(Texts(" 涨幅%"), ElementsAre("25.00", "20.00", "---"));
    EXPECT_THAT(Texts("换手率%"), ElementsAre("---", "1.00", "---"));
    EXPECT_THAT(Texts("  MA1"), ElementsAre("---", "10.40", "---"));
    Screenshot(*m_view, "history_report");

    ASSERT_TRUE(g_commands.Run(CMD_PREVIOUS_TRADING_DAY));
    EXPECT_EQ(report.ReportDate(), 20240611);
    EXPECT_THAT(Texts(" 涨幅%"), ElementsAre("0.00", "0.00", "---")); // the steel company's first day has none
    report.StepTradingDay(+1);
    report.StepTradingDay(+1);
    EXPECT_EQ(report.ReportDate(), 20240612);

    Answer("本地无此日的数据");
    report.SelectTradingDay(20240609); // a Sunday
    EXPECT_EQ(report.ReportDate(), 20240612);
    report.SelectTradingDay(20240606);
    EXPECT_EQ(report.ReportDate(), 20240606);
}

TEST_F(StockReportsTest, IndicatorsAddColumnsAndRemovingTheSortedOneSortsByChange)
{
    Open(kHistoryReport);
    CHistoryReport& report = Shown<CHistoryReport>();
    EXPECT_EQ(report.Columns().size(), 14u);
    EXPECT_TRUE(ExportedLines().front().contains(" 指标:均线_MA(5,10,20,60)")) << ExportedLines().front();

    const WhenShown picker("指标排序", [](QWidget& window) {
        auto& tree = Get<QTreeWidget>("formulas", &window);
        tree.setCurrentItem(tree.findItems("VOL 成交量", Qt::MatchExactly | Qt::MatchRecursive).back());
        ClickButton("确定", &window);
    });
    ASSERT_TRUE(g_commands.Run(CMD_ADD_SORT_INDICATOR));
    ASSERT_EQ(report.Columns().size(), 17u);
    EXPECT_THAT(Texts("  VOLUME"), ElementsAre("10.00", "10.00", "0.00")); // in lots

    QTest::mouseClick(&report, Qt::LeftButton, {}, report.CaptionRect(ColumnOf("  MAVOL1")).center());
    EXPECT_EQ(report.SortOrder().column, 15);
    ASSERT_TRUE(g_commands.Run(CMD_REMOVE_SORT_INDICATOR));
    EXPECT_EQ(report.Columns().size(), 14u);
    EXPECT_EQ(report.SortOrder(), (GridSort{2, true}));
    EXPECT_FALSE(g_commands.IsEnabled(CMD_REMOVE_SORT_INDICATOR));
}

TEST_F(StockReportsTest, AStoppedComputationLeavesTheRestMissing)
{
    const StopAtFirstStep stop;
    Answer("计算被取消,报表数据不完整！");
    Open(kHistoryReport);
    EXPECT_THAT(Texts("  MA1"), ElementsAre("---", "---", "---"));
    EXPECT_THAT(Texts(" 收盘"), ElementsAre("---", "---", "---"));
}

TEST_F(StockReportsTest, TheHotSectorsLeaveTheViewsListToTheStockReports)
{
    Open(kHotBlockReport);
    Press(Qt::Key_Tab);
    ASSERT_EQ(m_view->ShownReport(), kHistoryReport);
    EXPECT_EQ(m_view->windowTitle(), "报表分析-自选股");
    EXPECT_EQ(m_view->GetStockList(), (StockList{kShSteel, kShBank, kShTv}));
}

TEST_F(StockReportsTest, TheDaysChosenInAChartRankTheSectors)
{
    const QScopedValueRollback complete(g_todayDayDataComplete, true);
    Answer("本地日线数据太少");
    ShowHotBlocksOver(20240611, 20240612);
    DeliverEvents();
    auto* view = qobject_cast<CHisView*>(FindViewByType(kHisView));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ShownReport(), kHotBlockReport);
    const auto& report = static_cast<const CHotBlockReport&>(*view->Shown());
    EXPECT_EQ(report.Interval().first, 20240611);
    EXPECT_EQ(report.Interval().last, 20240612);
}

TEST_F(StockReportsTest, AStoppedIntervalOfSectorsLeavesNoFiguresOfAnotherTime)
{
    Trade(kShBank, 8.8F);
    Open(kHotBlockReport);
    CHotBlockReport& report = Shown<CHotBlockReport>();
    ASSERT_THAT(Texts("涨幅%"), ElementsAre("10.00", "---")); // today, of the bank alone

    const StopAtFirstStep stop;
    const QScopedValueRollback complete(g_todayDayDataComplete, true);
    Answer("本地日线数据太少");
    Answer("计算被取消,报表数据不完整！");
    report.SetInterval(20240611, 20240612);
    EXPECT_THAT(Texts("涨幅%"), ElementsAre("---", "---"));
    EXPECT_THAT(Texts("市场比%"), ElementsAre("---", "---"));
}

TEST_F(StockReportsTest, AnIntervalOfSectorsWithoutLocalDayFilesSaysSoAndStaysOnToday)
{
    // Today's live bar is all there is: no interval can be reckoned from it.
    ASSERT_TRUE(RemoveFile(BarFilePath(RecordOf(kShIndex)->Id(), BarFile::Day)));
    Trade(kShIndex, 105);
    Open(kHotBlockReport);
    CHotBlockReport& report = Shown<CHotBlockReport>();
    const QScopedValueRollback complete(g_todayDayDataComplete, true);
    Answer("本地日线数据太少");
    Answer("本地没有日线数据,请先用[盘后数据下载]功能下载日线数据.");
    report.SetInterval(20240605, 20240612);
    EXPECT_EQ(report.Interval().first, 20240612);
    EXPECT_EQ(report.Interval().last, 20240612);
}

TEST_F(StockReportsTest, TheCornerSaysInChineseWhatItsMenuIsFor)
{
    Open(kIntervalReport);
    CReportGrid& report = Shown<CReportGrid>();
    const QPoint corner = report.GetCornerRect().center();
    QHelpEvent help(QEvent::ToolTip, corner, report.mapToGlobal(corner));
    QApplication::sendEvent(&report, &help);
    EXPECT_EQ(QToolTip::text(), "报表选项");
}
