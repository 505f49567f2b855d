#include "libs/formula/special_lines.h"
#include "platform/messages.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/indicators/formula_editor.h"
#include "terminal/indicators/formula_manager.h"
#include "terminal/indicators/formula_tree.h"
#include "terminal/indicators/index_dialogs.h"
#include "terminal/indicators/param_form.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

constexpr int kWeekSlot = 6;

struct Chart : QWidget, MessageReceiver {
    MsgResult ProcessMsg(int message, MsgParam, MsgParam) override
    {
        return changes += message == UM_INDEX_PARAM_CHANGED;
    }
    void keyPressEvent(QKeyEvent* event) override { deletions += event->key() == Qt::Key_Delete; }

    int changes = 0;
    int deletions = 0;
};

class IndicatorDialogs : public BarsTest {
protected:
    IndicatorDialogs() { InitFormulaCalculator(); }

    static QList<QTreeWidgetItem*> Rows(const QString& start)
    {
        return Get<QTreeWidget>("formulas").findItems(start, Qt::MatchStartsWith | Qt::MatchRecursive);
    }
    static void Pick(const QString& start) { Get<QTreeWidget>("formulas").setCurrentItem(Rows(start).value(0)); }
    static float SavedValue(int slot)
    {
        CalcInterface restarted;
        restarted.Init(g_userDir);
        return restarted.GetIndexInfo(FORMULA_INDICATOR, "MACD")->params[0].values[slot];
    }

    tag_INDEXINFO& m_macd = *g_calculator.GetIndexInfo(FORMULA_INDICATOR, "MACD");
    Chart m_chart;
};

TEST_F(IndicatorDialogs, AStepCountsAtOnceAndATypedValueAtClosing)
{
    {
        CIndexParamDlg dialog;
        dialog.SetIndex(FORMULA_INDICATOR, m_macd.index, kWeekSlot, &m_chart);
        ShowAndActivate(dialog);
        EXPECT_EQ(dialog.windowTitle(), "[MACD]指标参数调整");
        Screenshot(dialog, "index_params");
        Type("SHORT", "2");
        Press(Qt::Key_Down);
        EXPECT_EQ(m_macd.params[0].values[kWeekSlot], 200);
        ClickButton("恢复缺省");
        DeliverEvents();
        EXPECT_EQ(m_macd.params[0].values[kWeekSlot], 12);
        EXPECT_EQ(m_chart.changes, 2);

        Type("SHORT", "250");
        EXPECT_EQ(m_macd.params[0].values[kWeekSlot], 12);
        ClickButton("关闭");
        EXPECT_EQ(m_chart.changes, 3);
    }
    EXPECT_EQ(SavedValue(kWeekSlot), 200);
    EXPECT_EQ(SavedValue(kDaySlot), 12);
}

TEST_F(IndicatorDialogs, AParameterThatCannotBeKeptLastsForThisRunAndTheFormSaysSo)
{
    CIndexParamDlg dialog;
    dialog.SetIndex(FORMULA_INDICATOR, m_macd.index, kWeekSlot, &m_chart);
    ShowAndActivate(dialog);
    Type("SHORT", "2");
    Press(Qt::Key_Down);
    {
        const FullDisk disk;
        Answer("公式设置无法存盘,只在本次运行中有效!");
        ClickButton("关闭");
    }
    EXPECT_EQ(m_macd.params[0].values[kWeekSlot], 200);
    EXPECT_EQ(SavedValue(kWeekSlot), 12);
}

TEST_F(IndicatorDialogs, AnIndicationCanBeDeletedFromItsParameterDialog)
{
    CIndexParamDlg dialog;
    dialog.SetIndex(FORMULA_SYSTEM, 0, kDaySlot, &m_chart);
    ShowAndActivate(dialog);
    EXPECT_EQ(dialog.windowTitle(), "[MA]交易系统指示参数调整");
    ClickButton("删除指示");
    DeliverEvents();
    EXPECT_EQ(m_chart.deletions, 1);
}

TEST_F(IndicatorDialogs, TheFormRoundsItsValuesAndRestoresThoseItLoaded)
{
    m_macd.params[0].values[kWeekSlot] = 12.7f;
    m_macd.params[1].values[kWeekSlot] = 26.5f; // to the even number, as "%5.f" rounds
    // The character after a marker goes with it, whatever it is: the second blank follows the first at once.
    m_macd.paramText = "Param#XParam#1Param#";
    CDescFormDlg form;
    form.resize(600, 200);
    form.LoadIndexParams(&m_macd, kWeekSlot);
    form.show();
    DeliverEvents();
    auto& shortSpin = Get<QSpinBox>("SHORT", &form);
    auto& longSpin = Get<QSpinBox>("LONG", &form);
    EXPECT_EQ(shortSpin.text(), "13");
    EXPECT_EQ(longSpin.text(), "26");
    EXPECT_EQ(longSpin.geometry().left(), shortSpin.geometry().right() + 1);

    shortSpin.stepBy(1);
    EXPECT_EQ(form.CurrentValues()[0], 14);
    SendMsg(&form, UM_PARAMS_RESTORE);
    EXPECT_EQ(form.CurrentValues()[0], 12.7f);
    EXPECT_EQ(m_macd.params[0].values[kWeekSlot], 14) << "the calculator's record keeps the step";
}

TEST_F(IndicatorDialogs, TheChooserHandsBackAFormulaOrASpecialLine)
{
    CSelectIndexDlg dialog;
    dialog.SetFilter(FORMULA_INDICATOR, kDaySlot, false);
    ShowAndActivate(dialog);
    EXPECT_TRUE(Rows("EXPMA").isEmpty());
    Pick("常用指标");
    ClickButton("确定");
    EXPECT_TRUE(dialog.isVisible());

    Pick("KDJ");
    // A parameter that is no whole number stays as typed, and OK refuses it: "5.5" is never 55.
    Type("M1", "5.5");
    Answer("之间的整数。");
    ClickButton("确定");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Get<QSpinBox>("M1").text(), "5.5");
    Type("M1", "5");
    Screenshot(dialog, "select_index");
    const WhenShown note("[KDJ]指标用法", [](QWidget& window) {
        Screenshot(window, "index_note");
        ClickButton("关闭", &window);
    });
    ClickButton("用法注释");
    ClickButton("确定", &dialog);
    EXPECT_EQ(dialog.ChosenIndex(), g_calculator.GetIndexNo(FORMULA_INDICATOR, "KDJ"));
    EXPECT_EQ(dialog.ChosenValues(), (ParamValues{9, 5, 3}));

    ShowAndActivate(dialog);
    Pick("TOW");
    ClickButton("确定");
    EXPECT_TRUE(dialog.IsSpecialLine());
    EXPECT_EQ(dialog.ChosenIndex(), SPECIAL_TOW);

    dialog.SetFilter(FORMULA_INDICATOR, kDaySlot, true);
    ShowAndActivate(dialog);
    EXPECT_EQ(Rows("EXPMA").size(), 1);
    EXPECT_TRUE(Rows("KDJ").isEmpty());
}

TEST_F(IndicatorDialogs, TheManagerOpensTheEditorWhichSavesAtOk)
{
    CFormulaManagerDlg manager;
    ShowAndActivate(manager);
    Pick("MACD 平滑");
    const WhenShown editor("修改公式", [](QWidget& window) {
        Type("SHORT", "8");
        Click("allPeriods");
        Screenshot(window, "formula_editor");
        ClickButton("确定", &window);
    });
    ClickButton("修改");
    Screenshot(manager, "formula_manager");
    EXPECT_TRUE(Get<QPlainTextEdit>("summary").toPlainText().contains("SHORT=8"));
    EXPECT_EQ(SavedValue(kWeekSlot), 8);
}

TEST_F(IndicatorDialogs, OnlyTheExactPasswordOpensAGuardedFormula)
{
    m_macd.password = "Secret";
    const WhenShown prompt("密码保护", [](QWidget& window) {
        Type("line", "secret");
        ClickButton("确定");
        EXPECT_EQ(Get<QLineEdit>("line").selectedText(), "secret");
        Type("line", "Secret");
        ClickButton("确定", &window);
    });
    const WhenShown editor("修改公式", [](QWidget& window) {
        Type("SHORT", "8");
        ClickButton("取消", &window);
    });
    EXPECT_FALSE(PopupDlg(nullptr, FORMULA_INDICATOR, m_macd.index, kDaySlot));
    EXPECT_EQ(m_macd.params[0].values[kDaySlot], 12);
}

} // namespace

// Both choosers of an indicator open on the user's often-used ones, in his order, leaving out a name that is gone.
TEST_F(IndicatorDialogs, TheOftenUsedGroupFollowsTheSettings)
{
    g_settings.oftenUseZbCount = 3;
    g_settings.oftenUseZb[0] = "KDJ";
    g_settings.oftenUseZb[1] = "无此指标";
    g_settings.oftenUseZb[2] = "MACD";
    CFormulaTree tree;
    const QTreeWidgetItem* group = tree.AddOftenUsedGroup();
    EXPECT_EQ(group->text(0), "常用指标");
    EXPECT_TRUE(group->isExpanded());
    QStringList names;
    for (int row = 0; row < group->childCount(); ++row)
        names << group->child(row)->text(0).section(' ', 0, 0);
    EXPECT_EQ(names, QStringList({"KDJ", "MACD"}));
}
