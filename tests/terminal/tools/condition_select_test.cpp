#include "platform/files.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/sectors/sector_list.h"
#include "terminal/tools/combined_select.h"
#include "terminal/tools/condition_rules.h"
#include "terminal/tools/condition_select.h"
#include "terminal/tools/custom_select.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int kWeekSlot = 6;

selection_condition Condition(const QString& name, std::vector<int32_t> values, int period = kDaySlot)
{
    selection_condition condition{};
    condition.name = name;
    condition.paramCount = int32_t(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        condition.values[i] = values[i];
    condition.period = period;
    return condition;
}

class ConditionSelection : public BarsTest {
protected:
    ConditionSelection()
    {
        InitFormulaCalculator();
        // Flat at 10, a peak of 15 thirty days before the end, and a last close of 12.
        BarList bars = WeekdayBars(20240101, 20240612, 10);
        bars[bars.size() - 30] = FlatBar(bars[bars.size() - 30].date, 15);
        bars.back() = FlatBar(bars.back().date, 12);
        StoreDayBars(kShBank, bars);
        StoreDayBars(kShSteel, WeekdayBars(20240101, 20240612, 4));
    }

    static bool Selects(std::vector<selection_condition> conditions, ConditionRunOptions options = {},
                        StockIndex stock = kShBank)
    {
        auto resolved = ResolveConditions(g_calculator, conditions);
        EXPECT_TRUE(resolved);
        ConditionEvaluator evaluator(g_calculator, std::move(*resolved), options);
        return evaluator.Selects(*RecordOf(stock));
    }
};

} // namespace

TEST_F(ConditionSelection, EachConditionComputesWithItsOwnValuesAndTheModeCombinesThem)
{
    const selection_condition shortHigh = Condition("创新高", {5}), longHigh = Condition("创新高", {40});
    EXPECT_TRUE(Selects({shortHigh}));
    EXPECT_FALSE(Selects({longHigh}));
    EXPECT_FALSE(Selects({shortHigh}, {}, kShSteel));
    EXPECT_FALSE(Selects({shortHigh, longHigh}));
    EXPECT_TRUE(Selects({longHigh, shortHigh}, {.mode = kAnyCondition}));
    // A security without a price yesterday, and one without bars, are never selected.
    RecordOf(kShBank)->prevClose = 0;
    EXPECT_FALSE(Selects({shortHigh}, {.mode = kAnyCondition}));
    EXPECT_FALSE(Selects({Condition("创新高", {5})}, {}, kShTv));
    EXPECT_FALSE(ResolveConditions(g_calculator, std::vector{Condition("无此公式", {})}));
}

TEST_F(ConditionSelection, AConditionOfAnotherPeriodUsesItsOwnSlot)
{
    tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_CONDITION, "创新高");
    formula.params[0].values.fill(250);
    // On weeks the peak lies six bars back: 5 weeks miss it, 10 weeks see it.
    EXPECT_TRUE(Selects({Condition("创新高", {5}, kWeekSlot)}));
    EXPECT_FLOAT_EQ(formula.params[0].values[kWeekSlot], 5);
    EXPECT_FLOAT_EQ(formula.params[0].values[kDaySlot], 250);
    EXPECT_FALSE(Selects({Condition("创新高", {5}), Condition("创新高", {10}, kWeekSlot)}));
}

TEST_F(ConditionSelection, HistoryModeLooksForAHitWithinTheDates)
{
    const selection_condition high = Condition("创新高", {40});
    const int peakDate = WeekdayBars(20240101, 20240612).end()[-30].date;
    EXPECT_TRUE(Selects({high}, {.history = true, .startDate = peakDate, .endDate = 20240612}));
    EXPECT_FALSE(Selects({high}, {.history = true, .startDate = peakDate + 1, .endDate = 20240612}));
    // Under AND each condition needs its own hit; under OR one suffices.
    const selection_condition never = Condition("BIAS买入", {12, 30});
    EXPECT_FALSE(Selects({high, never}, {.history = true, .startDate = 20240101, .endDate = 20240612}));
    EXPECT_TRUE(
        Selects({high, never}, {.mode = kAnyCondition, .history = true, .startDate = 20240101, .endDate = 20240612}));
}

TEST_F(ConditionSelection, ConditionsOfOnePeriodStayTogether)
{
    std::vector<selection_condition> list;
    for (const auto& [name, period] : {std::pair("A", kDaySlot), {"B", kWeekSlot}, {"C", kDaySlot}})
        list.insert(list.begin() + qsizetype(ConditionInsertPosition(list, period)), Condition(name, {}, period));
    EXPECT_EQ(list[0].name.Text() + list[1].name.Text() + list[2].name.Text(), "ACB");
    EXPECT_EQ(ConditionLine(Condition("MA", {5, 10}), false), "MA (5,10) 日线");
    EXPECT_EQ(ConditionLine(Condition("MA", {}), false), "MA  日线");
    EXPECT_EQ(ConditionLine(Condition("MA", {}), true), "MA 日线");
}

TEST_F(ConditionSelection, AConditionFileKeepsItsOrderAndABadOneIsRefused)
{
    const std::vector conditions{Condition("MACD买入", {12, 26, 9}), Condition("MA", {5, 10}, kWeekSlot)};
    const QByteArray bytes = SchemeFileBytes(kAnyCondition, conditions);
    ASSERT_EQ(bytes.size(), 8 + 46 * 2);
    const auto file = ParseConditionFile(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->mode, kAnyCondition);
    ASSERT_EQ(file->records.size(), 2U);
    EXPECT_EQ(file->records[1].name.Text(), "MA");
    EXPECT_EQ(file->records[1].values[1], 10);
    // The records read lie unaligned, as packed as the file.
    EXPECT_EQ(ConditionLine(file->records[0], true), "MACD买入 (12,26,9) 日线");
    EXPECT_EQ(ConditionLine(file->records[1], true), "MA (5,10) 周线");

    QByteArray tooMany = bytes, badPeriod = bytes, badCount = bytes;
    tooMany[4] = 30;
    badPeriod[8 + 46 + 42] = 12;
    badCount[8 + 14] = 7;
    for (const QByteArray& bad : {bytes.first(bytes.size() - 1), tooMany, badPeriod, badCount})
        EXPECT_FALSE(ParseConditionFile(bad));
}

TEST_F(ConditionSelection, TheDialogSavesAndLoadsItsList)
{
    CConditionSelectDlg dialog;
    dialog.show();
    Choose("formula", "MA       - 均线多头排列", &dialog);
    Click("addCondition", &dialog);
    Choose("period", "周线", &dialog);
    Click("addCondition", &dialog);
    ASSERT_EQ(dialog.Conditions().size(), 2U);
    EXPECT_EQ(Get<QListWidget>("conditions", &dialog).item(1)->text(), "MA (5,10) 周线");
    EXPECT_TRUE(Get<QRadioButton>("combineAny", &dialog).isEnabled());

    const WhenShown name("保存条件", [](QWidget& window) {
        Type("line", "averages", &window);
        ClickButton("确定", &window);
    });
    Click("saveScheme", &dialog);
    EXPECT_TRUE(FileExists(UserPath("averages.con")));
    {
        const FullDisk disk;
        const WhenShown again("保存条件", [](QWidget& window) {
            Type("line", "full", &window);
            ClickButton("确定", &window);
        });
        Answer("文件创建错误:\n文件超出了允许的大小");
        Click("saveScheme", &dialog);
    }
    EXPECT_FALSE(FileExists(UserPath("full.con")));

    CConditionSelectDlg other;
    other.show();
    ASSERT_TRUE(other.LoadConditions("averages.con"));
    EXPECT_EQ(Get<QListWidget>("conditions", &other).item(1)->text(), "MA (5,10) 周线");
    ASSERT_TRUE(SaveFile(UserPath("broken.con"), QByteArray(7, 0)));
    Answer("已损坏");
    EXPECT_FALSE(other.LoadConditions("broken.con"));
    EXPECT_EQ(other.Conditions().size(), 2U);

    CConditionSelectDlg empty;
    empty.show();
    Answer("请加入选股条件!");
    Click("startSelection", &empty);
}

TEST_F(ConditionSelection, TheCloseButtonStopsARunAndOtherwiseCloses)
{
    StoreDayBars(kSzBank, WeekdayBars(20240101, 20240612, 9));
    g_todayDayDataComplete = true;
    AnswerAllOthers(Button::Ok);
    QPointer dialog = new CConditionSelectDlg;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    Choose("formula", "创新高", dialog);
    Click("addCondition", dialog);
    int pumps = 0;
    // The first pump of the run presses the button: the run stops and writes nothing.
    QTimer::singleShot(0, dialog, [&] {
        ++pumps;
        ClickButton("停止选股", dialog);
    });
    ASSERT_TRUE(SaveListAsBlock(StockList{kShTv}, BlockId::Condition()));
    Click("startSelection", dialog);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(ReadBlockFile(BlockId::Condition()), StockList{kShTv});
    EXPECT_EQ(Get<QLabel>("selectedCount", dialog).text(), "");
    ASSERT_TRUE(dialog);
    ClickButton("关闭", dialog);
    DeliverEvents();
    EXPECT_FALSE(dialog);
}

TEST_F(ConditionSelection, HistoryModeOverTrendRunsTakesTheDatesOfTheMergedBars)
{
    // Up and down on alternate days, then five days up to 15, which merge into one bar of the last day.
    BarList bars = WeekdayBars(20240101, 20240531, 10);
    for (size_t day = 0; day < bars.size(); ++day)
        bars[day] = FlatBar(bars[day].date, day % 2 == 0 ? 10 : 11);
    const BarList last = WeekdayBars(20240603, 20240607);
    for (size_t day = 0; day < last.size(); ++day)
        bars.push_back(FlatBar(last[day].date, 11 + float(day + 1) * 0.8F));
    StoreDayBars(kShSteel, bars);
    const ConditionRunOptions lastDay{.trendRuns = true, .history = true, .startDate = 20240607, .endDate = 20240607};
    EXPECT_TRUE(Selects({Condition("创新高", {5})}, lastDay, kShSteel));
    const ConditionRunOptions dayBefore{.trendRuns = true, .history = true, .startDate = 20240606, .endDate = 20240606};
    EXPECT_FALSE(Selects({Condition("创新高", {5})}, dayBefore, kShSteel));
}

// A window that can be resized gets the window manager's handle along its bottom, an empty strip under these forms.
TEST_F(ConditionSelection, TheSelectionFormsKeepTheSizeOfTheirContents)
{
    const std::vector<std::function<QDialog*()>> makers = {
        [] { return new CConditionSelectDlg; },
        [] { return new CCustomSelectDlg; },
        [] { return new CCombinedSelectDlg; },
        [] { return new CBlockNameDlg({}, nullptr); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        DeliverEvents();
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << dialog->windowTitle().toStdString();
        EXPECT_EQ(dialog->size(), dialog->minimumSize()) << dialog->windowTitle().toStdString();
    }
}

// Each selection loads a list from the files of its own kind only, and saves it again under its kind's extension.
TEST_F(ConditionSelection, EachSelectionKeepsItsListsInFilesOfItsOwnKind)
{
    scheme_condition rise;
    rise.kind = kIndicatorCondition;
    rise.op = kGreaterThan;
    rise.left = {kFormulaLine, 0, 0};
    rise.right = {{kFormulaLine, 1, 0}};
    // On the day of the local data, as loading stamps it.
    ASSERT_EQ(g_localDataDate, 20240612);
    rise.date = 20240612;
    rise.text = "24-06-12 MA (5,10)";
    CSelectScheme combined;
    combined.AddCondition(rise);
    combined.SetLogic(kAnyCondition);
    struct Case {
        std::function<CSchemeSelectionDlg*()> make;
        QString extension;
        QByteArray bytes;
        QString saveCaption;
        QString line;
        // What a save that the disk refuses says, in one line break.
        QString failure;
    };
    const Case cases[] = {
        {[] { return new CConditionSelectDlg; }, ".con",
         SchemeFileBytes(kAnyCondition, std::vector{Condition("MA", {5, 10}, kWeekSlot)}), "保存条件", "MA (5,10) 周线",
         "文件创建错误:\n文件超出了允许的大小"},
        {[] { return new CCustomSelectDlg; }, ".cus",
         SchemeFileBytes(kAnyCondition, std::vector{MakeCustomCondition(*FindQuantity(0), kGreater, 10000)}),
         "保存组合条件", "总股本 > 10000.00万股", "文件创建错误!\n文件超出了允许的大小"},
        {[] { return new CCombinedSelectDlg; }, ".czh", combined.FileBytes(), "保存条件", "24-06-12 MA (5,10)",
         "文件创建错误!\n文件超出了允许的大小"},
    };
    for (const Case& test : cases)
        ASSERT_TRUE(SaveFile(UserPath("mine" + test.extension), test.bytes));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.extension.toStdString());
        const std::unique_ptr<CSchemeSelectionDlg> dialog(test.make());
        dialog->show();
        QStringList listed;
        const WhenShown chooser("选择选股方案文件", [&](QWidget& window) {
            auto& files = Get<QListWidget>("schemeFiles", &window);
            for (int row = 0; row < files.count(); ++row)
                listed << files.item(row)->text();
            ClickButton("确定", &window);
        });
        Click("loadScheme", dialog.get());
        EXPECT_EQ(listed, QStringList{"mine" + test.extension});
        ASSERT_EQ(Get<QListWidget>("conditions", dialog.get()).count(), 1);
        EXPECT_EQ(Get<QListWidget>("conditions", dialog.get()).item(0)->text(), test.line);

        const WhenShown name(test.saveCaption, [](QWidget& window) {
            Type("line", "again", &window);
            ClickButton("确定", &window);
        });
        Click("saveScheme", dialog.get());
        EXPECT_EQ(ReadFile(UserPath("again" + test.extension)), test.bytes);

        const FullDisk disk;
        const WhenShown full(test.saveCaption, [](QWidget& window) {
            Type("line", "full", &window);
            ClickButton("确定", &window);
        });
        Answer("文件创建错误");
        Click("saveScheme", dialog.get());
        EXPECT_EQ(PromptTexts().value(PromptTexts().size() - 1), test.failure);
        EXPECT_FALSE(FileExists(UserPath("full" + test.extension)));
    }
}
