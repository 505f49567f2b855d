// The quote list over a hand-made market, without a server.
#include "platform/files.h"
#include "support/terminal/securities.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/printing.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/quote_list.h"
#include "terminal/grid/quotes/grid_commands.h"
#include "terminal/grid/row_numbers.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTextEdit>

using testing::ElementsAre;

namespace {

class QuoteListTest : public WithQuoteList<SecuritiesTest> {
protected:
    // Of the own stocks, 600603 has not traded.
    QuoteListTest()
    {
        Trade(kShBank, 8.4F, 300000);
        Trade(kShSteel, 3.9F, 200000);
        Trade(kShTv, 4.95F, 700000);
        SetBlockMembers(BlockId::Own(), {kShSteel, kShTv, kShRisky, kShBank});
    }

    static void Trade(StockIndex stock, float price, uint32_t volume)
    {
        quote_snapshot quote = g_stockTable->GetQuote(RecordOf(stock));
        quote.last = price;
        quote.volume = volume;
        SetTestQuote(stock, quote);
    }

    void OpenGroup(const QString& file, user_group group = {})
    {
        group.number = 1;
        g_stockGroups = {group};
        SaveFile(HqCachePath(group.type == user_group::kTextType ? "vora01.tat" : "vora01.dat"), ToGbk(file));
        Open(ListId::Group(0, 0));
        Screenshot(*m_view, "grid_group");
    }

    double StatisticOf(Statistic statistic, const QString& caption) const
    {
        return Grid().GetStatisticCell(statistic, ColumnOf(caption)).text.toDouble();
    }
};

} // namespace

TEST_F(QuoteListTest, SortsByACaptionAndReturnsToTheSectorsOrder)
{
    Open({kCategoryOwnStocks});
    ClickCaption("涨幅%");
    EXPECT_THAT(Texts("涨幅%"), ElementsAre("10.00", "5.00", "---", "-2.50"));
    EXPECT_EQ(Grid().GetCell(Grid().Rows().front(), ColumnOf("现价")).color, ColorSlot::GridUp);
    EXPECT_EQ(Grid().GetCell(Grid().Rows().back(), ColumnOf("现价")).color, ColorSlot::GridDown);
    ClickCaption("涨幅%");
    EXPECT_THAT(Texts("代码"), ElementsAre("600005", "600603", "600000", "600839"));
    ClickCaption("代码");
    EXPECT_THAT(Texts("代码"), ElementsAre("600005", "600839", "600603", "600000"));
}

TEST_F(QuoteListTest, ADraggedRowMovesInTheFileTooUnlessTheListIsSorted)
{
    Open({kCategoryOwnStocks});
    const auto drag = [this](int from, int to) {
        QTest::mousePress(&Grid(), Qt::LeftButton, {}, Grid().RowRect(from).center());
        QTest::mouseMove(&Grid(), Grid().RowRect(to).center());
        QTest::mouseRelease(&Grid(), Qt::LeftButton, {}, Grid().RowRect(to).center());
        DeliverEvents();
    };
    const StockList moved = {kShSteel, kShBank, kShTv, kShRisky};
    drag(3, 1);
    EXPECT_EQ(Grid().GetStockList(), moved);
    EXPECT_EQ(ReadBlockFile(BlockId::Own()), moved);

    ClickCaption("现价");
    drag(3, 0);
    Press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(ReadBlockFile(BlockId::Own()), moved);
}

TEST_F(QuoteListTest, StatisticsCountTheStocksThatTraded)
{
    Open({kCategoryOwnStocks});
    for (int i = 0; i < std::ssize(kStatisticNames); ++i)
        g_commands.Run(CMD_FIRST_STATISTIC + i);
    Screenshot(*m_view, "grid_statistics");

    using enum Statistic;
    const std::pair<Statistic, double> prices[] = {
        {Average, 5.75}, {Total, 17.25}, {Maximum, 8.4}, {Minimum, 3.9}, {Spread, 1.922}};
    for (const auto& [statistic, price] : prices)
        EXPECT_DOUBLE_EQ(StatisticOf(statistic, "现价"), price) << kStatisticNames[size_t(statistic)];

    RecordOf(kShBank)->tradableShares = 2000;
    RecordOf(kShSteel)->tradableShares = RecordOf(kShTv)->tradableShares = 1000;
    const WhenShown dialog("统计参数设置", [](QWidget&) {
        ClickButton("流通股本");
        ClickButton("确定");
    });
    g_commands.Run(CMD_STATISTICS_SETTINGS);
    EXPECT_NEAR(StatisticOf(Average, "现价"), 6.4125, 0.001);
}

TEST_F(QuoteListTest, TheMinimumOfLargeValuesIsOneOfThem)
{
    const StockList stocks = {kShBank, kShSteel, kShTv};
    const ColumnSet columns({}, stocks);
    const ColumnStatistics volume =
        ComputeStatistics(columns, *columns.Find(kVolumeColumn), RowsOf(stocks), Weighting::Equal);
    EXPECT_EQ(volume[size_t(Statistic::Minimum)], 200000);
}

TEST_F(QuoteListTest, AReplacedColumnChangesItsCaptionInEveryGrid)
{
    Open({kCategoryOwnStocks});
    const CHqGridUnit& other = Grid();
    Open({kCategoryOwnStocks});
    const int clicked = ColumnOf("现价");
    const int chosen = ColumnOf("昨收");

    QContextMenuEvent click(QContextMenuEvent::Mouse, Grid().CaptionRect(clicked).center(), {});
    QCoreApplication::sendEvent(&Grid(), &click);
    QMenu* menu = Grid().findChild<QMenu*>();
    ASSERT_TRUE(menu);
    menu->actions().front()->trigger();
    menu->close();
    DeliverEvents();

    EXPECT_EQ(ColumnOf("现价"), chosen);
    EXPECT_EQ(other.Columns()[clicked].caption, "昨收");
    EXPECT_EQ(other.GetCell(other.Rows().front(), clicked).text.trimmed(), "4.00");
}

TEST_F(QuoteListTest, ExportsTheScreenOrEverythingAndOwnsUpToAFailure)
{
    Open({kCategoryAll});
    m_view->resize(500, 200);
    const auto exported = [this](ExportFormat format, bool allData) {
        Answer("导出成功", Button::Cancel);
        EXPECT_TRUE(Grid().Export({"list.txt", format, allData}));
        return ReadLines("list.txt");
    };
    const QStringList screen = exported(ExportFormat::Text, false);
    EXPECT_LT(screen.size(), std::ssize(Grid().Rows()));
    EXPECT_LT(screen.last().count('\t'), 10);

    const QStringList all = exported(ExportFormat::Spreadsheet, true);
    ASSERT_EQ(all.size(), 1 + std::ssize(Grid().Rows()));
    const QStringList bank = all.filter("浦发银行").value(0).split('\t');
    ASSERT_EQ(bank.size(), std::ssize(Grid().Columns()) + 1);
    EXPECT_EQ(bank[0], "=\"600000\"");
    EXPECT_EQ(bank[ColumnOf("总量")], "300000");
    // The screen shows that 600603 has not traded; the file has its price.
    const QStringList untraded = all.filter("\"600603\"").value(0).split('\t');
    ASSERT_GT(untraded.size(), ColumnOf("现价"));
    EXPECT_EQ(untraded[ColumnOf("现价")].trimmed(), "0.00");
    const auto row = std::ranges::find(Grid().Rows(), StockIndex(kShRisky), &GridRow::stock);
    ASSERT_NE(row, Grid().Rows().end());
    EXPECT_EQ(Grid().GetCell(*row, ColumnOf("现价")).text, "--- ");

    const FullDisk full;
    Answer("文件创建错误");
    EXPECT_FALSE(Grid().Export({"list.txt", ExportFormat::Text, true}));
    EXPECT_EQ(ReadLines("list.txt"), all);
}

TEST_F(QuoteListTest, PrintsAWideScreenOnSeveralPages)
{
    Open({kCategoryAll});
    const auto pages = [this] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setOutputFileName(TestDirectory() + "list.pdf");
        EXPECT_TRUE(PrintPage(printer, std::bind_front(&CGridUnit::PrintPages, &Grid())));
        return ReadFile(printer.outputFileName()).value_or(QByteArray()).count("/Type /Page\n");
    };
    EXPECT_EQ(pages(), 1);
    m_view->resize(2000, 500);
    EXPECT_EQ(pages(), 2);
}

TEST_F(QuoteListTest, AnEmptyListTakesEveryKey)
{
    Open({kCategoryConditionStocks});
    g_commands.Run(CMD_FIRST_STATISTIC);
    ClickCaption("现价");
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Left,
                              Qt::Key_Return, Qt::Key_Delete}) {
        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier})
            Press(key, modifier);
    }
    Screenshot(*m_view, "grid_empty");
    EXPECT_EQ(Grid().GetCurrentStock(), kNoStock);
}

TEST_F(QuoteListTest, AGroupHasItsOwnColumnsAndFormulas)
{
    OpenGroup(
        "#$#\r\n$ZQDM&代码&S&7|$ZQJC&名称&S&9|JZC&净资%%%s%n&F&14|^$ZJCJ/JZC&市净率&F&9|^JZC+NONE&错&F&9|$NONE&无&F&9\r\n"
        "600000||4.20|\r\n688888||1|\r\n600005||0|\r\n600839||0.99\r\n");
    EXPECT_THAT(Texts("净资%%s%n"), ElementsAre("4.20", "0", "0.99"));
    EXPECT_THAT(Texts("市净率"), ElementsAre("2.00", "error", "5.00"));
    EXPECT_THAT(Texts("错"), testing::Each("error"));
    EXPECT_THAT(Texts("NULL"), testing::Each(""));

    ClickCaption("市净率");
    EXPECT_THAT(Texts("代码"), ElementsAre("600839", "600000", "600005"));
    EXPECT_THAT(Texts("净资%%s%n"), ElementsAre("0.99", "4.20", "0"));

    Answer("当前画面不支持导出");
    EXPECT_FALSE(Grid().OfferExport());
}

TEST_F(QuoteListTest, ADamagedGroupFileGivesAMessageAndWhatCanBeRead)
{
    const struct {
        const char* file;
        bool encrypted;
        const char* message;
        size_t columns;
    } cases[] = {
        {"no marker\r\n", false, nullptr, 0},
        {"#$#\r\n", false, "无配置信息", 0},
        {"#$#\r\nnonsense\r\n600000|\r\n", false, "第2行数据有错误", 0},
        {"\r\n#$#\r\n$ZQDM&代码&S&7|A&B\r\n600000|\r\n", false, "第3行数据有错误", 1},
        {"short", true, "数据处理失败", 0},
    };
    for (const auto& [file, encrypted, message, columns] : cases) {
        if (message)
            Answer(message);
        OpenGroup(file, {.encrypted = encrypted});
        g_commands.Run(CMD_FIRST_STATISTIC);
        Press(Qt::Key_End);
        Screenshot(*m_view, "grid_damaged_group");
        EXPECT_EQ(Grid().Columns().size(), columns) << file;
        EXPECT_EQ(Grid().Rows().size(), columns) << file;
    }
}

TEST_F(QuoteListTest, ATextGroupCoversTheListUntilAnotherIsChosen)
{
    OpenGroup("#$#\r\n<b>指南</b>\r\n", {.type = user_group::kTextType});
    EXPECT_EQ(Get<QTextEdit>("groupText").toPlainText(), "<b>指南</b>");
    Grid().ShowRememberedList();
    EXPECT_FALSE(FindWidget("groupText"));
    EXPECT_FALSE(Grid().Rows().empty());
}

TEST_F(QuoteListTest, AStatisticWiderThanItsColumnIsCutAndNeverRunsIntoItsNeighbour)
{
    for (const StockIndex stock : {kShBank, kShSteel, kShTv})
        Trade(stock, 99999.99F, 300000);
    Open({kCategoryOwnStocks});
    for (int i = 0; i < std::ssize(kStatisticNames); ++i)
        g_commands.Run(CMD_FIRST_STATISTIC + i);
    const QRect price = Grid().CaptionRect(ColumnOf("现价"));
    const QImage picture = Screenshot(Grid(), "grid_wide_statistics");

    // The right margin of the column before, over the statistics' rows, holds nothing but lines.
    const QList<QRgb> allowed = {SchemeColor(ColorSlot::GridBackground).rgb(), SchemeColor(ColorSlot::GridLine).rgb()};
    int painted = 0;
    for (int y = price.bottom() + 1; y <= price.bottom() + std::ssize(kStatisticNames) * price.height(); ++y)
        for (int x = price.left() - 4; x < price.left(); ++x)
            painted += !allowed.contains(picture.pixel(x, y));
    EXPECT_EQ(painted, 0);
}

TEST_F(QuoteListTest, AColumnThatAListNamesTwiceIsShownOnce)
{
    // As the commodity futures' default list names 最低.
    const QScopedValueRollback lists(g_gridColumnLists);
    g_gridColumnLists.initial = {0, 1, 6, 5, 89, 3, 4, 5, 90};
    ColumnSet columns;
    std::vector<int> shown;
    for (int column = 0; column < columns.Count(); ++column)
        shown.push_back(columns.IdAt(column));
    EXPECT_THAT(shown, ElementsAre(0, 1, 6, 5, 89, 3, 4, 90));
    columns.Swap(3, 5);
    EXPECT_EQ(columns.IdAt(3), 3);
    EXPECT_EQ(columns.IdAt(5), 5);
    EXPECT_EQ(columns.Count(), 8);
}

TEST_F(QuoteListTest, RowNumbersOfTwelveThousandSecuritiesShowWholeAndAShortListKeepsItsColumn)
{
    FillBothMarkets();
    const int digit = g_drawKit.GetFont(KitFont::Report).Width(u"8");
    Open({kCategoryOwnStocks});
    EXPECT_EQ(Grid().GetCornerRect().width(), 5 * digit);

    Grid().SetListKind({kCategoryAll});
    ASSERT_GT(Grid().Rows().size(), 10871U);
    ExpectRowNumberWhole(Grid(), 10870, "grid_five_digit_row_numbers");

    Grid().SetListKind({kCategoryOwnStocks});
    EXPECT_EQ(Grid().GetCornerRect().width(), 5 * digit);
}
