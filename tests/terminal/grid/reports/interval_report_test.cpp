// The interval report over hand-made day bars, with figures worked out by hand.
#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/bar_files.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/interval_report.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/grid/reports/stop_at_first_step.h"
#include "terminal/grid/row_numbers.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QTest>
#include <QWheelEvent>

using testing::ElementsAre;

namespace {

kline_bar Bar(int date, float open, float high, float low, float close, uint32_t volume, float amount)
{
    return {date, open, high, low, close, amount, volume};
}

class IntervalReportTest : public SecuritiesTest {
protected:
    IntervalReportTest()
    {
        RegisterReportCommands(g_commands);
        // The calendar and the market's amount: 3,000,000 a day.
        StoreDayBars(kShIndex, WeekdayBars(20240102, 20240131, 3000));
        StoreDayBars(kSzIndex, WeekdayBars(20240102, 20240110, 9000));
        // Four days before the interval, then the five of it.
        StoreDayBars(kShBank,
                     {FlatBar(20240102, 9), FlatBar(20240103, 9), FlatBar(20240104, 9), FlatBar(20240105, 10),
                      Bar(20240108, 10, 11, 9.5F, 10.5F, 1000, 10000), Bar(20240109, 10.5F, 12, 10, 11, 2000, 22000),
                      Bar(20240110, 11, 11.5F, 10.8F, 11, 1000, 11000),
                      Bar(20240111, 11, 11.2F, 10.1F, 10.2F, 1000, 10000),
                      Bar(20240112, 10.2F, 12.5F, 11.5F, 12, 3000, 36000)});
        // Listed within the interval.
        StoreDayBars(kShSteel,
                     {Bar(20240109, 4, 4.4F, 3.9F, 4.2F, 500, 2100), Bar(20240110, 4.2F, 4.5F, 4.1F, 4.4F, 700, 3000),
                      Bar(20240112, 4.4F, 4.6F, 4.3F, 4.4F, 300, 1300)});
        // Unchanged throughout.
        StoreDayBars(kShTv, WeekdayBars(20240105, 20240112, 4.5F));
        RecordOf(kShBank)->tradableShares = 10;
        RecordOf(kShSteel)->tradableShares = 0;
        RecordOf(kShTv)->tradableShares = 0;
        SetBlockMembers(BlockId::Own(), {kShRisky, kShTv, kShSteel, kShBank});
        g_settings.hisViewTq = false;
        g_settings.firstHisGpType = kCategoryOwnStocks;
        g_intervalStartDate = 20240108;
        g_intervalEndDate = 20240112;
        g_intervalKind = 0;
    }
    ~IntervalReportTest() override
    {
        g_viewRegistry.RemoveAll();
        g_intervalStartDate = g_intervalEndDate = g_intervalKind = 0;
    }

    void Open()
    {
        g_startReport = kIntervalReport;
        m_window.resize(1400, 500);
        ShowAndActivate(m_window);
        m_view = static_cast<CHisView*>(g_viewRegistry.AddView(kHisView));
        m_view->setParent(&m_window);
        m_view->setGeometry(0, 0, 1400, 500);
        m_view->show();
        g_viewRegistry.SetActive(m_view);
        DeliverEvents(); // the first showing computes
    }

    CIntervalReport& Report() const { return static_cast<CIntervalReport&>(*m_view->Report(kIntervalReport)); }

    int ColumnOf(const QString& caption) const
    {
        const auto& columns = Report().Columns();
        const auto found = std::ranges::find(columns, caption, &GridColumn::caption);
        return found == columns.end() ? -1 : int(found - columns.begin());
    }

    QStringList Texts(const QString& caption, bool lower = false) const
    {
        QStringList texts;
        for (const GridRow& row : Report().Rows()) {
            const GridCell cell = Report().GetCell(row, ColumnOf(caption));
            texts << (lower ? cell.lowerLine.value_or(GridCellLine()).text : cell.text).trimmed();
        }
        return texts;
    }

    void ClickCaption(const QString& caption) const
    {
        QTest::mouseClick(&Report(), Qt::LeftButton, {}, Report().CaptionRect(ColumnOf(caption)).center());
    }

    QWidget m_window;
    CHisView* m_view = nullptr;
};

} // namespace

TEST_F(IntervalReportTest, AgreesWithFiguresWorkedOutByHand)
{
    Open();
    EXPECT_EQ(m_view->windowTitle(), "报表分析-自选股");
    const interval_record& bank = Report().Record(kShBank);
    const auto value = [&](int id) { return bank[id - 2].value; };
    EXPECT_FLOAT_EQ(value(2), 10);   // the close before the interval
    EXPECT_FLOAT_EQ(value(3), 12.5); // the highest high
    EXPECT_FLOAT_EQ(value(4), 9.5);  // the lowest low
    EXPECT_FLOAT_EQ(value(5), 12);   // the last close
    EXPECT_FLOAT_EQ(value(6), 2);    // and 20 %
    EXPECT_FLOAT_EQ(bank[4].percent, 20);
    EXPECT_FLOAT_EQ(value(7), 3); // and 30 % of the base
    EXPECT_FLOAT_EQ(bank[5].percent, 30);
    EXPECT_FLOAT_EQ(value(8), 8000);
    EXPECT_FLOAT_EQ(value(9), 89000);
    EXPECT_NEAR(value(10), 89000 * 100.0 / 15e6, 1e-9); // of five days of the Shanghai index
    EXPECT_FLOAT_EQ(value(11), 8000 / (10 * 100.0));
    EXPECT_FLOAT_EQ(value(12), 60); // 8000 shares in the last five days against 5000 in the five before

    // Listed on the 9th: its first bar counts, and opens the base.
    const interval_record& steel = Report().Record(kShSteel);
    EXPECT_FLOAT_EQ(steel[0].value, 4);
    EXPECT_FLOAT_EQ(steel[1].value, 4.6F);
    EXPECT_FLOAT_EQ(steel[2].value, 3.9F);
    EXPECT_FLOAT_EQ(steel[6].value, 1500);
    EXPECT_FLOAT_EQ(steel[4].percent, 10);

    // Ranked by the change, from the top; an unchanged close is 0.00 %, and a stock without bars comes last.
    EXPECT_THAT(Texts("代码   "), ElementsAre("600000", "600005", "600839", "600603"));
    EXPECT_THAT(Texts("涨跌幅度", true), ElementsAre("20.00%", "10.00%", "0.00%", ""));
    EXPECT_THAT(Texts("换手率%"), ElementsAre("8.00", "0.00", "0.00", "---"));
    EXPECT_EQ(Report().GetCell(Report().Rows().back(), ColumnOf("收盘")).text, kNoValueText);
    Screenshot(*m_view, "interval_report");
}

TEST_F(IntervalReportTest, CaptionsSortBothWaysWithMissingValuesLast)
{
    Open();
    ClickCaption("涨跌幅度");
    EXPECT_THAT(Texts("代码   "), ElementsAre("600839", "600005", "600000", "600603"));
    ClickCaption("最高");
    EXPECT_THAT(Texts("代码   "), ElementsAre("600000", "600005", "600839", "600603"));
    // A notch of the wheel is one row.
    QWheelEvent notch({10, 100}, Report().mapToGlobal(QPointF(10, 100)), {}, {0, -QWheelEvent::DefaultDeltasPerStep},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Report(), &notch);
    EXPECT_EQ(Report().Cursor().currentRow, 1);

    ClickCaption("代码   ");
    const StockList byIndex = {kShBank, kShSteel, kShRisky, kShTv};
    EXPECT_EQ(Report().GetStockList(), byIndex);
    ClickCaption("代码   ");
    EXPECT_EQ(Report().GetStockList(), byIndex);
}

TEST_F(IntervalReportTest, AKindChangesTheThirdColumnWithoutComputingAgain)
{
    Open();
    SetBlockMembers(BlockId::Own(), {kShBank});
    ASSERT_TRUE(g_commands.Run(CMD_INTERVAL_TURNOVER));
    EXPECT_EQ(Report().Columns()[2].caption, "换手率%");
    EXPECT_EQ(Report().Rows().size(), 4U);
    EXPECT_THAT(Texts("代码   "), ElementsAre("600000", "600839", "600005", "600603"));
    EXPECT_EQ(m_view->IntervalKindShown(), 1);
    EXPECT_TRUE(g_commands.IsChecked(CMD_INTERVAL_TURNOVER));
    EXPECT_TRUE(g_commands.IsChecked(CMD_INTERVAL_TURNOVER, &Report())); // its pop-up menu
    EXPECT_FALSE(g_commands.IsChecked(CMD_INTERVAL_CHANGE, &Report()));
}

// The report is chosen again after a download: its figures come from the files as they are now.
TEST_F(IntervalReportTest, ChosenAgainAfterADownloadItComputesAgain)
{
    const auto change = [this] { return Report().Record(kShBank)[4].percent; };
    const auto indexReaches = [](int date) { ASSERT_TRUE(MergeDayFile(CompositeIndex(), {{{date}}})); };
    indexReaches(20240112);
    Open();
    ASSERT_FLOAT_EQ(change(), 20);

    StoreDayBars(kShBank, {Bar(20240112, 10.2F, 13, 11.5F, 13, 3000, 36000)});
    ASSERT_TRUE(g_commands.Run(CMD_INTERVAL_CHANGE));
    EXPECT_FLOAT_EQ(change(), 20); // nothing was downloaded

    indexReaches(20240115);
    ASSERT_TRUE(g_commands.Run(CMD_INTERVAL_CHANGE));
    EXPECT_FLOAT_EQ(change(), 30);
}

TEST_F(IntervalReportTest, AStoppedComputationLeavesTheRestMissing)
{
    const StopAtFirstStep stop("report_progress");
    Answer("计算被取消,报表数据不完整！");
    Open();
    EXPECT_THAT(Texts("收盘"), ElementsAre("---", "---", "---", "---"));
}

TEST_F(IntervalReportTest, AChosenIntervalStartsOnATradingDay)
{
    Open();
    Answer("日期输入不合理");
    const WhenShown dialog("选择区间", [](QWidget& window) {
        Get<QDateEdit>("firstDate", &window).setDate({2024, 1, 13});
        Get<QDateEdit>("secondDate", &window).setDate({2024, 1, 12});
        ClickButton("确定", &window);
        Get<QDateEdit>("firstDate", &window).setDate({2024, 1, 6});
        ClickButton("确定", &window);
    });
    ASSERT_TRUE(g_commands.Run(CMD_CHOOSE_INTERVAL));
    EXPECT_EQ(Report().Interval().first, 20240108);
    EXPECT_EQ(Report().Interval().last, 20240112);
}

TEST_F(IntervalReportTest, AnIntervalWithoutLocalDayFilesSaysSoAndKeepsItsDays)
{
    ASSERT_TRUE(RemoveFile(BarFilePath(RecordOf(kShIndex)->Id(), BarFile::Day)));
    SetTestQuote(kShIndex, {.prevClose = 3000, .last = 3010}); // today's live bar
    Open();
    const DateRange before = Report().Interval();
    Answer(kNoLocalDayFilesText);
    Report().SetInterval(20240108, 20240110);
    EXPECT_EQ(Report().Interval().first, before.first);
    EXPECT_EQ(Report().Interval().last, before.last);
}

TEST_F(IntervalReportTest, ExportsTheTitleCaptionsAndEveryRow)
{
    Open();
    const QString path = TestDirectory() + "/report.txt";
    Answer("导出成功", Button::Cancel);
    ASSERT_TRUE(Report().Export({path, ExportFormat::Text, true}));
    const QStringList lines = FromGbk(ReadFile(path).value_or("")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("区间分析报表--涨跌幅度 市场:自选股 区间:")) << lines[0];
    EXPECT_TRUE(lines[1].startsWith("代码   \t名称\t涨跌幅度\t前收盘\t")) << lines[1];
    EXPECT_TRUE(lines[2].startsWith("600000\t浦发银行\t2.000 20.000\t10.000\t")) << lines[2];

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(TestDirectory() + "/report.pdf");
    QPainter painter(&printer);
    Report().PrintPages(painter, printer.pageLayout().paintRectPixels(printer.resolution()));
    painter.end();
    EXPECT_GT(QFileInfo(TestDirectory() + "/report.pdf").size(), 1000);

    // What a page holds, as a picture.
    QPixmap page(1100, 800);
    page.fill(Qt::white);
    QPainter onPage(&page);
    Report().PrintPages(onPage, page.rect());
    onPage.end();
    // The sort arrow stays off the line that closes its caption.
    ASSERT_TRUE(Report().SortOrder().IsSorted());
    const QRect caption = Report().CaptionRect(Report().SortOrder().column);
    const QImage picture = page.toImage();
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        const QColor line = picture.pixelColor(caption.right(), y);
        EXPECT_TRUE(line == QColor(Qt::gray) || line == QColor(Qt::white)) << y << " " << line.name().toStdString();
    }
    QLabel shown;
    shown.setPixmap(page);
    shown.resize(page.size());
    Screenshot(shown, "interval_report_page");
}

TEST_F(IntervalReportTest, ARememberedSectorThatIsGoneGivesTheOwnStocks)
{
    g_settings.firstHisGpType = kNoCategory;
    g_settings.firstHisBlockFlag = 5; // a user sector, and there are none
    Open();
    EXPECT_EQ(Report().GetListType(), ListId{kCategoryOwnStocks});
    EXPECT_EQ(Report().Rows().size(), 4U);
}

TEST_F(IntervalReportTest, BarsAreAdjustedForCapitalChangesWhenAsked)
{
    // 20 until a ten-for-ten bonus on the 10th, then 10.
    StoreDayBars(kShBank, WeekdayBars(20240102, 20240109, 20));
    StoreDayBars(kShBank, WeekdayBars(20240110, 20240112, 10));
    StoreChanges({ChangeOf(kShBank, 20240110, CapitalChange::Dividend, 0, 0, 10, 0)});
    Open();
    EXPECT_FLOAT_EQ(Report().Record(kShBank)[4].percent, -50);
    g_settings.hisViewTq = true;
    Report().Recompute();
    EXPECT_FLOAT_EQ(Report().Record(kShBank)[0].value, 10);
    EXPECT_FLOAT_EQ(Report().Record(kShBank)[4].percent, 0);
}

TEST_F(IntervalReportTest, ADamagedDayFileGivesMissingFigures)
{
    ASSERT_TRUE(SaveFile(BarFilePath(RecordOf(kShTv)->Id(), BarFile::Day), "damaged"));
    Open();
    EXPECT_EQ(Report().Rows().size(), 4U);
    EXPECT_EQ(Report().Record(kShTv)[3].value, REPORT_NO_VALUE);
}

TEST_F(IntervalReportTest, ListsFromOtherWindowsAreShownAndOnlySomeRemembered)
{
    Open();
    SendMsg(m_view, UM_GRID_SHOW_PACKED_LIST, (2 << 16) | 5); // the sixth region
    EXPECT_EQ(Report().GetListType(), ListId::Sector(kRangeRegions + 5));
    EXPECT_EQ(m_view->List(), ListId::Sector(kRangeRegions + 5));
    SendMsg(m_view, UM_GRID_SHOW_SECTOR, -2);
    EXPECT_EQ(Report().GetListType(), ListId{kCategoryOwnStocks});
    EXPECT_EQ(m_view->List(), ListId::Sector(kRangeRegions + 5));
    EXPECT_EQ(m_view->windowTitle(), "报表分析-自选股");
}

TEST_F(IntervalReportTest, AnEmptyListShowsAnEmptyReport)
{
    SetBlockMembers(BlockId::Own(), {});
    Open();
    EXPECT_TRUE(Report().Rows().empty());
    Screenshot(*m_view, "interval_report_empty");
}

TEST_F(IntervalReportTest, RowNumbersOfTwelveThousandSecuritiesShowWhole)
{
    FillBothMarkets();
    g_settings.firstHisGpType = kCategoryAll;
    Open();
    ASSERT_GT(Report().Rows().size(), 10871U);
    ExpectRowNumberWhole(Report(), 10870, "interval_report_five_digit_row_numbers");
}
