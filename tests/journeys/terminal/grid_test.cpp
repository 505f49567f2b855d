#include "journeys/terminal/journey.h"
#include "platform/files.h"
#include "terminal/grid/quotes/hq_grid_unit.h"

#include <QListWidget>
#include <QTest>
#include <QTextEdit>

namespace {

class GridJourney : public TerminalJourney {
protected:
    GridJourney() { Show("深沪Ａ股"); }

    static CHqGridUnit& Grid() { return dynamic_cast<CHqGridUnit&>(*ActiveGrid()); }
    static void AwaitPage()
    {
        ASSERT_TRUE(Eventually([] { return !Grid().IsAwaitingQuotes(); }));
    }

    void Show(const QString& list) const
    {
        ChooseMenu(list);
        AwaitPage();
    }

    static int ChangeColumn()
    {
        return int(std::ranges::find(Grid().Columns(), "涨幅%", &GridColumn::caption) - Grid().Columns().begin());
    }

    static std::vector<double> ChangesOnScreen()
    {
        AwaitPage();
        std::vector<double> changes;
        for (int row = Grid().Cursor().firstRow; row <= Grid().Cursor().LastRow(); ++row)
            changes.push_back(Grid().GetScreenCell(row, ChangeColumn()).text.toDouble());
        return changes;
    }
};

} // namespace

TEST_F(GridJourney, SortsPagesAndOpensTheChart)
{
    const QPoint caption = Grid().CaptionRect(ChangeColumn()).center();
    QTest::mouseClick(&Grid(), Qt::LeftButton, {}, caption);
    const std::vector<double> rises = ChangesOnScreen();
    EXPECT_TRUE(std::ranges::is_sorted(rises, std::greater()));
    EXPECT_GT(rises.front(), 0);
    Screenshot(Frame(), "grid_sorted");

    QTest::mouseClick(&Grid(), Qt::LeftButton, {}, caption);
    std::vector<double> falls = ChangesOnScreen();
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid().Cursor().firstRow, std::ssize(falls));
    std::ranges::copy(ChangesOnScreen(), std::back_inserter(falls));
    EXPECT_TRUE(std::ranges::is_sorted(falls));
    EXPECT_LT(falls.front(), 0);

    TypeKeys("]");
    AwaitPage();
    EXPECT_EQ(g_viewRegistry.ActiveView()->windowTitle(), "行情图-深沪Ｂ股");
    Press(Qt::Key_Down);
    const QString code = CurrentCode();
    Press(Qt::Key_Return);
    DeliverEvents();
    EXPECT_EQ(ViewType(), kComView);
    EXPECT_EQ(CurrentCode(), code);
}

TEST_F(GridJourney, KeepsTheOwnStocksAndExportsThem)
{
    SetBlockMembers(BlockId::Own(), {});
    StockList own;
    for (int i = 0; i < 3; ++i) {
        own.push_back(Grid().GetCurrentStock());
        const WhenShown dialog("加入到板块", [](QWidget&) {
            Get<QListWidget>("sectors").setCurrentRow(0);
            ClickButton("确定");
        });
        Press(Qt::Key_Z, Qt::ControlModifier);
        ShowAndActivate(Frame());
        Press(Qt::Key_Down);
    }
    Show("自选股");
    EXPECT_EQ(Grid().GetStockList(), own);

    Press(Qt::Key_Up, Qt::ShiftModifier);
    std::ranges::rotate(own, own.begin() + 1);
    EXPECT_EQ(Grid().GetStockList(), own);
    EXPECT_EQ(ReadBlockFile(BlockId::Own()), own);

    Press(Qt::Key_Delete);
    own.pop_back();
    EXPECT_EQ(Grid().GetStockList(), own);
    EXPECT_EQ(ReadBlockFile(BlockId::Own()), own);

    const WhenShown dialog("数据导出", [](QWidget&) {
        ClickButton("报表中所有数据");
        Type("fileName", TestDirectory() + "own.txt");
        ClickButton("导出");
    });
    Answer("导出成功", Button::Cancel);
    ChooseMenu("数据导出");
    const QStringList lines = ReadLines("own.txt");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].section('\t', 1, 1), g_stockTable->GetName(own[1]));
}

TEST_F(GridJourney, ShowsAPreviewOfThePrintedList)
{
    const WhenShown preview("打印预览", [](QWidget& window) {
        window.resize(1280, 900);
        DeliverEvents();
        Screenshot(window, "grid_print_preview");
        window.close();
    });
    ChooseMenu("打印预览");
}

TEST_F(GridJourney, FetchesAndShowsTheStockGroups)
{
    Answer("数据已是最新");
    ChooseMenu("更新数据");
    ShowAndActivate(Frame());
    ASSERT_EQ(g_stockGroups.size(), 3U);

    // The first has a formula in its last column, and the third is enciphered.
    for (const int group : {0, 2}) {
        g_commands.Run(CMD_FIRST_STOCK_GROUP + group);
        AwaitPage();
        ASSERT_FALSE(Grid().Rows().empty()) << group;
        EXPECT_GT(Grid().GetCell(Grid().Rows().front(), group == 0 ? 6 : 3).text.toDouble(), 0) << group;
        Screenshot(Frame(), "grid_group" + QString::number(group));
    }
    g_commands.Run(CMD_FIRST_STOCK_GROUP + 1);
    EXPECT_TRUE(Get<QTextEdit>("groupText").toPlainText().contains("模拟交易"));
}
