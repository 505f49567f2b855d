#include "terminal/info/jbfx_view.h"

#include "libs/skin/colors.h"
#include "platform/gbk.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/tabs/tab_strip.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/info/finance_records.h"
#include "terminal/workspace/command_ids.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScopedValueRollback>
#include <QTest>

using namespace testing;

namespace {

void WriteGbk(const QString& name, const QString& text)
{
    const QString path = g_homeDir + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToGbk(text));
}

QString SingleFunction(int n, const QString& name)
{
    return QString("[GN%1]\nName=%2\nType=SINGLE\nLIST_COLNUM=2\nCOL_NAME_1=&ReportYM\nCOL_DATATYPE_1=0\n"
                   "COL_FORMU_2=CW1.MGSY\nCOL_DECIMALDIGITS_2=2\n")
        .arg(n)
        .arg(name);
}

class JbfxView : public SecuritiesTest {
protected:
    CFinanceDataModule data;

    JbfxView()
    {
        WriteGbk("CwCfg/maingn.dat", "[MAINGN]\nGNNum=3\nGNName1=财务\nGNIndex1=1\nGNName2=排名\nGNIndex2=2\n"
                                     "GNName3=缺少\nGNIndex3=9\n");
        WriteGbk("CwCfg/gncfg1.dat",
                 "[GN]\nGNNum=3\n" + SingleFunction(1, "甲") + SingleFunction(2, "乙") + SingleFunction(3, "丙"));
        WriteGbk("CwCfg/gncfg2.dat",
                 "[GN]\nGNNum=2\n[GN1]\nName=固定\nType=MULTI\nDomainType=FIXED\nDomainGP=1:600000,1:688999,0:000001\n"
                 "LIST_COLNUM=3\nCOL_NAME_1=&Code\nCOL_DATATYPE_1=0\nCOL_NAME_2=&Name\nCOL_DATATYPE_2=0\n"
                 "COL_FORMU_3=CW1.MGSY\n[GN2]\nName=分类\nType=MULTI\nDomainType=ALLGP\nLIST_COLNUM=1\n"
                 "COL_NAME_1=&Code\nCOL_DATATYPE_1=0\n");
        base_information& base = RecordOf(kShBank)->base;
        base.updateDate = 20240420;
        base.reportMonths = 3;
        base.finance.zgb = 1000;
        base.finance.jly = 250;
        EXPECT_TRUE(data.Init(LoadPomvelModule(), {.homeDir = g_homeDir}, kTestDate));
        g_jbfxStockCode = "600000";
        g_jbfxStockMarket = MARKET_SH;
    }
};

} // namespace

TEST_F(JbfxView, ASingleListHasOneRowAPeriodForTheViewsStock)
{
    CJbfxView view(data);
    view.resize(800, 500);
    ASSERT_EQ(view.MainTabs().Count(), 3);
    ASSERT_EQ(view.SubTabs().Count(), 3);
    CFinanceListWnd* list = view.CurrentList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->List().RowCount(), 17);
    EXPECT_EQ(list->List().RowTexts(0), QStringList({"202403 一季", "0.25"}));
    EXPECT_EQ(list->List().RowTexts(1), QStringList({"202312 年报", ""}));
    EXPECT_TRUE(list->HeadLine().startsWith("600000 浦发银行"));

    g_jbfxStockCode = "600005";
    SendMsg(&view, UM_JBFX_SHOW_STOCK);
    EXPECT_TRUE(list->HeadLine().startsWith("600005 武钢股份"));
    EXPECT_EQ(list->List().RowTexts(0), QStringList({"202403 一季", ""}));
    EXPECT_EQ(view.GetCurrentStock(), kShSteel);
}

TEST_F(JbfxView, AListDrawsWithTheSchemesGridColoursItsOwnFixedColoursAndTheFinanceFont)
{
    const QScopedValueRollback colors(g_activeColors, BuildBuiltinScheme(BuiltinScheme::RedBlack));
    CJbfxView view(data);
    view.resize(800, 500);
    CFinanceListWnd* list = view.CurrentList();
    ASSERT_TRUE(list);
    const CInfoList& rows = list->List();
    EXPECT_EQ(rows.font().family(), "宋体");
    EXPECT_EQ(rows.font().pixelSize(), 14);
    list->resize(600, 400);
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualRect(rows.model()->index(2, 1)).center());

    // The scheme's colours, and the fixed ones, again after a change to a light scheme.
    for (const BuiltinScheme scheme : {BuiltinScheme::RedBlack, BuiltinScheme::GreenWhite}) {
        g_activeColors = BuildBuiltinScheme(scheme);
        g_drawKit.ApplyScheme();
        const QColor background = FromColorRef(g_activeColors[ColorSlot::GridBackground]);
        EXPECT_EQ(rows.palette().color(QPalette::Base), background);
        EXPECT_EQ(rows.palette().color(QPalette::Text), FromColorRef(g_activeColors[ColorSlot::GridFixedText]));

        // The head line above the list, and the grey line under it.
        const QImage shot = list->grab().toImage();
        EXPECT_EQ(shot.pixelColor(300, 2), background);
        EXPECT_EQ(shot.pixelColor(300, 27), QColor(0x80, 0x80, 0x80));

        // Below the last row, the selected row's band beyond its first cell, and the first column's text.
        const QImage body = rows.viewport()->grab().toImage();
        EXPECT_EQ(body.pixelColor(body.width() - 2, body.height() - 2), background);
        const QRect selected = rows.visualRect(rows.model()->index(2, 1));
        EXPECT_EQ(body.pixelColor(selected.center()), FromColorRef(0xDC000A));
        EXPECT_EQ(rows.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), FromColorRef(0x8D00C0));
        EXPECT_EQ(rows.palette().color(QPalette::HighlightedText), FromColorRef(0x00FF91));
        const QPalette header = rows.horizontalHeader()->palette();
        EXPECT_EQ(header.color(QPalette::Button), FromColorRef(0xA62626));
        EXPECT_EQ(header.color(QPalette::ButtonText), FromColorRef(0x00C0FF));
    }
}

TEST_F(JbfxView, AMainFunctionReturnsToTheFunctionShownWhenItWasLeft)
{
    CJbfxView view(data);
    view.SelectFunction(2);
    CFinanceListWnd* third = view.CurrentList();
    view.SelectMainFunction(1);
    CFinanceListWnd* fixed = view.CurrentList();
    ASSERT_TRUE(fixed);
    EXPECT_NE(fixed, third);
    EXPECT_TRUE(third->isHidden());

    // Changing the stock meanwhile refreshes only the list that shows.
    g_jbfxStockCode = "600005";
    SendMsg(&view, UM_JBFX_SHOW_STOCK);
    EXPECT_TRUE(third->HeadLine().startsWith("600000"));

    view.SelectMainFunction(0);
    EXPECT_EQ(view.CurrentList(), third);
    EXPECT_EQ(view.SubTabs().GetCurTab(), 2);
    EXPECT_TRUE(third->HeadLine().startsWith("600005"));
}

TEST_F(JbfxView, AFixedGroupListsTheStocksThatTheTableKnows)
{
    CJbfxView view(data);
    view.SelectMainFunction(1);
    const CFinanceListWnd& list = *view.CurrentList();
    EXPECT_EQ(list.Title(), "固定股票组");
    ASSERT_EQ(list.List().RowCount(), 2);
    EXPECT_EQ(list.List().RowTexts(0), QStringList({"600000", "浦发银行", "0"}));
    EXPECT_EQ(list.List().RowTexts(1), QStringList({"000001", "平安银行", ""}));
}

TEST_F(JbfxView, ACategoryListStartsWithTheOwnStocksAndFollowsRangeCommands)
{
    const StockIndex own[] = {kSzVanke};
    SaveListAsBlock(own, BlockId::Own());
    CJbfxView view(data);
    view.SelectMainFunction(1);
    view.SelectFunction(1);
    CFinanceListWnd& list = *view.CurrentList();
    ASSERT_TRUE(list.TabBar());
    EXPECT_EQ(list.Title(), "自选股");
    EXPECT_EQ(list.List().RowCount(), 1);

    EXPECT_TRUE(list.OnRangeCommand(int(CMD_FIRST_CATEGORY) + kCategoryShA));
    EXPECT_EQ(list.Title(), "上证Ａ股");
    EXPECT_GT(list.List().RowCount(), 1);
    EXPECT_TRUE(list.OnRangeCommand(int(CMD_FIRST_CATEGORY) + kCategoryOwnStocks));
    EXPECT_EQ(list.Title(), "自选股");
    EXPECT_FALSE(list.OnRangeCommand(CMD_COPY_TEXT));
}

TEST_F(JbfxView, AMainFunctionWithoutItsFileSaysSo)
{
    CJbfxView view(data);
    Answer("没有找到相应设置!");
    view.SelectMainFunction(2);
    EXPECT_FALSE(view.CurrentList());
    EXPECT_EQ(view.SubTabs().Count(), 0);
}
