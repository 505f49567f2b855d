#include "recording_view.h"
#include "support/environment.h"
#include "support/terminal/securities.h"
#include "support/ui.h"
#include "terminal/controls/lists/drag_list.h"
#include "terminal/controls/lists/skin_tree.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/controls/spirit/keyboard_spirit.h"
#include "terminal/controls/widgets/buttons.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/controls/widgets/text_rich_edit.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using testing::ElementsAre;
using testing::FieldsAre;

class Pickers : public SecuritiesTest {
protected:
    ~Pickers() override { g_keyboardSpirit = {}; }

    static void OpenCategory(int tab, int row)
    {
        Get<QTabBar>("categoryTabs").setCurrentIndex(tab);
        Get<QListWidget>("categories").setCurrentRow(row);
    }
};

TEST_F(Pickers, StocksComeInListOrderAndNoneKeepsTheDialogOpen)
{
    CSelectStockDlg dialog;
    ShowAndActivate(dialog);
    OpenCategory(0, 0);
    ClickButton("确定");
    ASSERT_TRUE(dialog.isVisible());

    auto& stocks = Get<QListWidget>("stocks");
    OpenCategory(1, -1);
    EXPECT_EQ(stocks.count(), 0);
    OpenCategory(0, 0);
    for (const int row : {3, 0, 1})
        stocks.item(row)->setSelected(true);
    Screenshot(dialog, "select_stock");
    ClickButton("确定");
    const StockList listed = GetCategoryStocks(kCategoryShA);
    EXPECT_THAT(dialog.Stocks(), ElementsAre(listed[0], listed[1], listed[3]));
}

TEST_F(Pickers, AdditionalMarketsAreOfferedTwice)
{
    FillDsMarkets();
    for (const auto& [tab, firstRow] : {std::pair(0, 18), {6, 0}}) {
        CSelectStockDlg dialog;
        ShowAndActivate(dialog);
        OpenCategory(tab, firstRow + FindDsMarketIndex(31));
        ClickButton("全选");
        ClickButton("确定");
        EXPECT_THAT(dialog.Stocks(), ElementsAre(kDsTencent));
    }
}

TEST_F(Pickers, AnEtfIsComparedWithTheMarketIndexesAndItsOwn)
{
    g_stockTable->SetRecords(MARKET_SH, {MakeStockRecord(MARKET_SH, "999999", "上证指数"),
                                         MakeStockRecord(MARKET_SH, "000016", "上证50"),
                                         MakeStockRecord(MARKET_SH, "510050", "50ETF")});
    CSelectStockDlg dialog({StockChoice::Comparison, true, g_stockTable->FindRecord("510050", MARKET_SH), MARKET_SZ});
    ShowAndActivate(dialog);
    const auto& stocks = Get<QListWidget>("stocks");
    QStringList codes;
    for (int row = 0; row < stocks.count(); ++row)
        codes << RecordOf(stocks.item(row)->data(kRowDataRole).toInt())->Code();
    EXPECT_EQ(codes, QStringList({"999999", "399001", "000016"}));
    Press(Qt::Key_Return);
    EXPECT_THAT(dialog.Stocks(), ElementsAre(kSzIndex));
}

TEST_F(Pickers, TypingOpensTheKeyboardSpirit)
{
    QString typed;
    g_keyboardSpirit.run = [&](const QString& text, QWidget*) { typed += text; };
    g_keyboardSpirit.pickStock = [](const QString& text, QWidget*) { return text == "0" ? kSzBank : kNoStock; };

    CKeySpiritWnd page;
    CSkinTreeCtrl tree(&page);
    QTest::keyClicks(&tree, "6 a-?");
    QTest::keyClick(&tree, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(typed, "6a?");

    // The spirit takes letters as typed, never a composition of them.
    CKeyboardSpiritDlg spirit("P", tree, MatchScope::SecuritiesOnly);
    EXPECT_FALSE(TakesComposition(*spirit.findChild<QLineEdit*>("typed")));
    KeepingSpinBox days;
    EXPECT_FALSE(TakesComposition(days));

    CSelectStockDlg dialog;
    ShowAndActivate(dialog);
    TypeKeys("x");
    ASSERT_TRUE(dialog.isVisible());
    TypeKeys("0");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(dialog.Stocks(), ElementsAre(kSzBank));
}

TEST_F(Pickers, ARowDropsOnTheAnalysisViewOrATextAreaByItsMode)
{
    QWidget window;
    CDragListCtrl list;
    RecordingView chart, info;
    chart.setObjectName(kComView);
    CTextRichEdit text(CTextRichEdit::Colors::Information, &info);
    text.resize(200, 200);
    auto* row = new QHBoxLayout(&window);
    for (QWidget* part : std::initializer_list<QWidget*>{&list, &chart, &info})
        row->addWidget(part, 1);
    window.resize(600, 200);
    ShowAndActivate(window);
    const auto drag = [&](int data, const QWidget& target) {
        const QPoint end = list.viewport()->mapFromGlobal(target.mapToGlobal(QPoint(30, 140)));
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.AddRow({"行"}, data)).center());
        QTest::mouseMove(list.viewport(), end);
        const bool welcome = list.viewport()->cursor().shape() == Qt::DragCopyCursor;
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, end);
        return welcome;
    };

    EXPECT_FALSE(drag(kSzBank, list));
    EXPECT_TRUE(drag(kShBank, chart));
    EXPECT_TRUE(drag(kShTv, text));
    drag(kNoStock, chart);
    EXPECT_EQ(chart.stock, kShBank);
    EXPECT_EQ(g_currentCode + g_infoStockCode, "600000600839");

    list.SetDropMode(DropMode::Formula);
    EXPECT_FALSE(drag(DroppedFormula(1, 7), text));
    EXPECT_TRUE(drag(DroppedFormula(3, 7), chart));
    EXPECT_THAT(chart.messages, ElementsAre(FieldsAre(UM_STOCK_DROPPED, 3, 7)));
    EXPECT_THAT(info.messages, ElementsAre(FieldsAre(UM_SHOW_STOCK, 0, 0)));
    EXPECT_EQ(g_dropPoint, QPoint(30, 140));
}

TEST_F(Pickers, ANoteMustSaySomethingAndDeletingItEndsAsCancel)
{
    SetStockMarkText(RecordOf(kShBank), "旧");
    CMarkTextDlg dialog(RecordOf(kShBank));
    ShowAndActivate(dialog);
    EXPECT_EQ(dialog.windowTitle(), "浦发银行(600000)标记文字");
    auto& box = Get<QPlainTextEdit>("text");
    box.insertPlainText("\n" + QString(600, u'新'));
    EXPECT_EQ(dialog.Text(), "旧\r\n" + QString(497, u'新'));
    Screenshot(dialog, "mark_text");

    box.setPlainText(" \n");
    ClickButton("添加标记");
    ASSERT_TRUE(dialog.isVisible());
    ClickButton("删除标记");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(GetStockMarkText(RecordOf(kShBank)));
}

// 删除标记 waits for a folder that another program holds a moment: the events of the wait may close the dialog or
// delete it, and the mark is off and saved all the same.
TEST_F(Pickers, AMarkDeletedIsSavedWhateverBecomesOfItsDialogDuringTheWait)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        SetStockMarkText(RecordOf(kShBank), "旧");
        auto* dialog = new CMarkTextDlg(RecordOf(kShBank));
        const QPointer alive(dialog);
        ShowAndActivate(*dialog);
        {
            HeldFolder held(QFileInfo(UserPath("mark.dat")).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete dialog : (void)dialog->close(); });
            ClickButton("删除标记");
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_EQ(bool(alive), !deleted);
        delete alive.data();
        g_stockTable->LoadMarks();
        EXPECT_FALSE(GetStockMarkText(RecordOf(kShBank)));
    }
}

TEST_F(Pickers, TheTextToolKeepsItsSizeWithinLimits)
{
    const QScopedValueRollback settings(g_settings);
    for (const auto& [typed, size] : {std::pair("0", 1), {"99", 50}, {"20", 20}}) {
        CTextToolDlg dialog(CTextToolDlg::Purpose::Edit, " 顶部 ");
        ShowAndActivate(dialog);
        Type("size", typed);
        Screenshot(dialog, "text_tool");
        ClickButton("确定");
        EXPECT_EQ(g_settings.txtFontSize, size);
        EXPECT_EQ(dialog.Text(), "顶部");
    }
}

// The colour dialog opens on black, whatever the last colour was; the colour chosen there is the next text's.
TEST_F(Pickers, TheTextToolsColourIsChosenFromBlack)
{
    const QScopedValueRollback settings(g_settings);
    CTextToolDlg dialog;
    ShowAndActivate(dialog);
    auto& swatch = Get<CColorButton>("color");
    EXPECT_EQ(swatch.Color(), QColor(Qt::white));
    QColor offered;
    QTimer::singleShot(0, &dialog, [&] {
        auto* colors = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(colors);
        offered = colors->currentColor();
        colors->setCurrentColor(QColor(0, 0, 255));
        colors->accept();
    });
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(offered, QColor(Qt::black));
    EXPECT_EQ(dialog.Color(), QColor(0, 0, 255));
    EXPECT_EQ(g_settings.txtColor, 0xFF0000);
}

TEST_F(Pickers, AStringMustBeChosen)
{
    CPickStringDlg dialog("请选择营业部", {"一", "二"}, -1);
    ShowAndActivate(dialog);
    ClickButton("确定");
    ASSERT_TRUE(dialog.isVisible());
    Get<QListWidget>("entries").setCurrentRow(1);
    ClickButton("确定");
    EXPECT_EQ(dialog.SelectedIndex(), 1);
}
