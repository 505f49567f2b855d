#include "journeys/terminal/journey.h"
#include "platform/paths.h"
#include "support/terminal/bars.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/grid/engine/grid_unit.h"
#include "terminal/tools/combined_select.h"
#include "terminal/tools/commands.h"
#include "terminal/tools/condition_select.h"
#include "terminal/tools/custom_select.h"
#include "terminal/tools/plugin_select.h"
#include "terminal/tools/smart_select.h"
#include "terminal/transfer/data_download.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

class SelectionJourney : public TerminalJourney {
protected:
    // What 盘后数据下载 fetches: the day bars of the last two hundred days.
    static void DownloadDayData()
    {
        const StockList stocks = GetRangeStocks(kRangeCategory, kCategoryAll);
        const DownloadPlan plan{
            .day = stocks, .dayRange = {DateNumber(Clock::Now().date().addDays(-200)), kTestDate}, .wholeMarket = true};
        ASSERT_EQ(CDataDownload().Run(plan), CDataDownload::Outcome::Done);
    }

    // As the K-line chart's MACD shows it: DIF crosses above DEA on the newest bar.
    static bool MacdCrossesOnTheLastBar(StockIndex stock)
    {
        const stock_code_record* record = g_stockTable->GetRecord(stock);
        const int bars = g_calculator.InputDataInfo(record->Code(), record->market, int(KLINE_PERIOD::Day), -1, true);
        const CalcOutput macd =
            g_calculator.Calc(FORMULA_INDICATOR, g_calculator.GetIndexNo(FORMULA_INDICATOR, "MACD"));
        const auto dif = [&](int bar) { return macd[0].At(bar); };
        const auto dea = [&](int bar) { return macd[1].At(bar); };
        return bars > 2 && dif(bars - 1) > dea(bars - 1) && dif(bars - 2) <= dea(bars - 2);
    }
};

} // namespace

TEST_F(SelectionJourney, ConditionalSelectionListsTheStocksWithABuySignalOnTheirLastBar)
{
    DownloadDayData();
    ShowAndActivate(Frame());
    Press(Qt::Key_T, Qt::ControlModifier);
    auto* dialog = dynamic_cast<CConditionSelectDlg*>(FindWindow("条件选股"));
    ASSERT_TRUE(dialog);
    Choose("formula", "MACD买入", dialog);
    Choose("period", "日线", dialog);
    Click("addCondition", dialog);
    ASSERT_EQ(Get<QListWidget>("conditions", dialog).item(0)->text(), "MACD买入 (12,26,9) 日线");
    Click("startSelection", dialog);
    ASSERT_EQ(Get<QLabel>("status", dialog).text(), "选股完毕. ");
    Screenshot(*dialog, "condition_select");

    ASSERT_TRUE(Eventually([] { return ViewType() == kGridView && ActiveGrid(); }));
    // The keys go to the list that the selection filled, with the dialog still open beside it.
    EXPECT_TRUE(Eventually([this] { return QApplication::activeWindow() == &Frame(); }));
    EXPECT_TRUE(dialog->isVisible());
    const StockList listed = ReadBlockFile(BlockId::Condition());
    EXPECT_EQ(ActiveGrid()->GetStockList(), listed);
    ASSERT_FALSE(listed.empty());
    for (const StockIndex stock : listed)
        EXPECT_TRUE(MacdCrossesOnTheLastBar(stock)) << g_stockTable->GetRecord(stock)->Code().toStdString();
    // Any other A share of the range has no such signal.
    for (const StockIndex stock : ExpandSelectionRange(DefaultSelectionRange()))
        if (std::ranges::find(listed, stock) == listed.end() && g_stockTable->GetRecord(stock)->prevClose > kMinPrice) {
            EXPECT_FALSE(MacdCrossesOnTheLastBar(stock)) << g_stockTable->GetRecord(stock)->Code().toStdString();
        }

    // The saved scheme gives the same line again.
    const WhenShown name("保存条件", [](QWidget& window) { ClickButton("确定", &window); });
    Click("saveScheme", dialog);
    const WhenShown chooser("选择选股方案文件", [](QWidget& window) {
        Get<QListWidget>("schemeFiles", &window).setCurrentRow(0);
        ClickButton("确定", &window);
    });
    Click("loadScheme", dialog);
    ASSERT_EQ(Get<QListWidget>("conditions", dialog).count(), 1);
    EXPECT_EQ(Get<QListWidget>("conditions", dialog).item(0)->text(), "MACD买入 (12,26,9) 日线");
}

TEST_F(SelectionJourney, CustomSelectionWritesTheLargeCompaniesIntoAUserSectorAfterAsking)
{
    AddUserBlock("DAG");
    ASSERT_TRUE(SaveBlockList());
    const StockList range = ExpandSelectionRange(DefaultSelectionRange());
    ASSERT_TRUE(SaveListAsBlock(StockList{range.front()}, BlockId::User(0)));

    Enter(".906");
    auto* dialog = dynamic_cast<CCustomSelectDlg*>(FindWindow("定制选股"));
    ASSERT_TRUE(dialog);
    Get<QListWidget>("quantities", dialog).setCurrentRow(0);
    const WhenShown condition("添加定制条件", [](QWidget& window) {
        Type("value", "10000", &window);
        ClickButton("加入条件", &window);
    });
    Click("addCondition", dialog);
    ASSERT_EQ(Get<QListWidget>("conditions", dialog).item(0)->text(), "总股本 > 10000.00万股");

    const WhenShown chooser("请选择板块", [](QWidget& window) {
        Get<QListWidget>("sectors", &window).setCurrentRow(BlockId::User(0).Number());
        ClickButton("确定", &window);
    });
    Answer("这个板块中存在的股票将被清空,是否继续?", Button::Ok);
    Click("selectIntoBlock", dialog);
    ASSERT_EQ(Get<QLabel>("status", dialog).text(), "选股完毕.");
    Screenshot(*dialog, "custom_select");

    const StockList selected = ReadBlockFile(BlockId::User(0));
    ASSERT_FALSE(selected.empty());
    for (const StockIndex stock : range) {
        const bool large = g_stockTable->GetRecord(stock)->base.finance.zgb > 10000;
        EXPECT_EQ(std::ranges::find(selected, stock) != selected.end(), large) << stock;
    }
}

TEST_F(SelectionJourney, PluginSelectionRunsTheShippedPluginAndRefusesABrokenOne)
{
    DownloadDayData();
    const QString broken = QCoreApplication::applicationDirPath() + "/plugin_without_calculation.dll";
    ASSERT_TRUE(QFile::copy(broken, JoinPath(PluginFolder(), "plugin_without_calculation.dll")));

    Enter(".908");
    auto* dialog = dynamic_cast<CPluginSelectDlg*>(FindWindow("插件选股"));
    ASSERT_TRUE(dialog);
    auto& plugins = Get<QTreeWidget>("plugins", dialog);
    ASSERT_EQ(plugins.topLevelItemCount(), 2);
    plugins.setCurrentItem(plugins.findItems("breakout.dll", Qt::MatchExactly).value(0));
    ASSERT_EQ(plugins.currentItem()->text(1), "创新高突破");
    Click("startSelection", dialog);
    ASSERT_EQ(Get<QLabel>("status", dialog).text(), "选股完毕.");
    Screenshot(*dialog, "plugin_select");
    ASSERT_TRUE(Eventually([] { return ViewType() == kGridView && ActiveGrid(); }));
    const StockList selected = ReadBlockFile(BlockId::Condition());
    EXPECT_FALSE(selected.empty());
    EXPECT_EQ(ActiveGrid()->GetStockList(), selected);

    plugins.setCurrentItem(plugins.findItems("plugin_without_calculation.dll", Qt::MatchExactly).value(0));
    Answer("不合法的插件，不能使用!");
    Click("startSelection", dialog);
    EXPECT_EQ(ReadBlockFile(BlockId::Condition()), selected);
}

TEST_F(SelectionJourney, WhileAToolCalculatesTheFrameStaysAndTheFormulaManagerIsGreyed)
{
    {
        const CalcBusyScope busy;
        EXPECT_FALSE(g_commands.IsEnabled(CMD_FORMULA_MANAGER));
        Frame().close();
        DeliverEvents();
        EXPECT_TRUE(Frame().isVisible());
    }
    EXPECT_TRUE(g_commands.IsEnabled(CMD_FORMULA_MANAGER));
}

TEST_F(SelectionJourney, SmartSelectionListsTheMacdBuySignalsAndReopensFromItsCache)
{
    DownloadDayData();
    bool progressShown = false;
    const auto watchProgress = [&progressShown] {
        for (QWidget* window : QApplication::topLevelWidgets())
            progressShown |= window->isVisible() && window->windowTitle() == "Progress";
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, watchProgress);
    watch.start(1);

    Enter(".907");
    auto* dialog = dynamic_cast<CSmartSelectDlg*>(FindWindow("智能选股"));
    ASSERT_TRUE(dialog);
    Get<QTabBar>("tabs", dialog).setCurrentIndex(5);
    auto& conditions = Get<QListWidget>("conditions", dialog);
    conditions.setCurrentItem(conditions.findItems("MACD买入指示", Qt::MatchExactly).value(0));
    const StockList found = dialog->Results();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(Get<QLabel>("count", dialog).text(), QString("选出%1支").arg(found.size()));
    Screenshot(*dialog, "smart_select");
    const WhenShown chooser("请选择板块", [](QWidget& window) {
        Get<QListWidget>("sectors", &window).setCurrentRow(BlockId::Condition().Number());
        ClickButton("确定", &window);
    });
    AnswerAllOthers(Button::Ok);
    Click("saveAsBlock", dialog);
    EXPECT_EQ(ReadBlockFile(BlockId::Condition()), found);

    ClickButton("关闭", dialog);
    DeliverEvents();
    ASSERT_FALSE(FindWindow("智能选股"));
    progressShown = false;
    ShowAndActivate(Frame());
    Enter(".907");
    DeliverEvents();
    EXPECT_FALSE(progressShown);
    auto* again = dynamic_cast<CSmartSelectDlg*>(FindWindow("智能选股"));
    ASSERT_TRUE(again);
    Get<QTabBar>("tabs", again).setCurrentIndex(5);
    auto& reopened = Get<QListWidget>("conditions", again);
    reopened.setCurrentItem(reopened.findItems("MACD买入指示", Qt::MatchExactly).value(0));
    EXPECT_EQ(again->Results(), found);
}

TEST_F(SelectionJourney, CombinedSelectionRanksTheThreeLargestRises)
{
    DownloadDayData();
    const StockList range = ExpandSelectionRange(DefaultSelectionRange());
    RefreshQuotesOf(range);
    const auto rise = [](StockIndex stock) -> std::optional<double> {
        const quote_snapshot quote = g_stockTable->GetQuote(g_stockTable->GetRecord(stock));
        if (quote.prevClose <= kMinPrice || quote.last < kMinPrice)
            return std::nullopt;
        return (quote.last - quote.prevClose) / quote.prevClose * 100;
    };
    ASSERT_TRUE(
        Eventually([&] { return std::ranges::count_if(range, [&](StockIndex s) { return bool(rise(s)); }) > 3; }));

    Enter(".909");
    auto* dialog = dynamic_cast<CCombinedSelectDlg*>(FindWindow("选股方案"));
    ASSERT_TRUE(dialog);
    auto& tree = Get<QTreeWidget>("conditionTree", dialog);
    const QList<QTreeWidgetItem*> rises = tree.findItems("涨幅", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rises.size(), 1);
    EXPECT_EQ(rises[0]->parent()->text(0), "行情选股");
    // Only a formula has a note.
    const QList<QTreeWidgetItem*> macd = tree.findItems("MACD ", Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(macd.isEmpty());
    for (const auto& [item, noted] : {std::pair{macd[0], true}, {macd[0]->parent(), false}, {rises[0], false}}) {
        tree.setCurrentItem(item);
        EXPECT_EQ(Get<QPushButton>("usageNote", dialog).isEnabled(), noted) << item->text(0).toStdString();
    }
    tree.setCurrentItem(rises[0]);
    Choose("operator", "排名前", dialog);
    Get<QComboBox>("operand", dialog).setCurrentText("3");
    Click("addCondition", dialog);
    ASSERT_EQ(Get<QListWidget>("conditions", dialog).count(), 1);
    EXPECT_TRUE(Get<QListWidget>("conditions", dialog).item(0)->text().endsWith(" 涨幅排名前3"));
    // A ranking decides at the end of the run, so no count shows before.
    QStringList countsWhileRunning;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Get<QLabel>("status", dialog).text().startsWith("正在进行选股"))
            countsWhileRunning << Get<QLabel>("selectedCount", dialog).text();
    });
    watch.start(0);
    Click("startSelection", dialog);
    watch.stop();
    ASSERT_EQ(Get<QLabel>("status", dialog).text(), "选股完毕. ");
    ASSERT_FALSE(countsWhileRunning.isEmpty());
    EXPECT_EQ(countsWhileRunning.join(""), "");
    EXPECT_EQ(Get<QLabel>("selectedCount", dialog).text(), QString::asprintf("3/%.1f%%", 300.0 / double(range.size())));
    Screenshot(*dialog, "combined_select");

    const StockList listed = ReadBlockFile(BlockId::Condition());
    ASSERT_EQ(listed.size(), 3u);
    for (size_t i = 0; i + 1 < listed.size(); ++i)
        EXPECT_GE(*rise(listed[i]), *rise(listed[i + 1]));
    for (const StockIndex stock : range) {
        if (std::ranges::find(listed, stock) == listed.end() && rise(stock)) {
            EXPECT_LE(*rise(stock), *rise(listed.back())) << stock;
        }
    }
    // Another selection over the market greys it.
    ClickButton("关闭", dialog);
    DeliverEvents();
    EXPECT_TRUE(g_commands.IsEnabled(CMD_COMBINED_SELECT));
    ShowAndActivate(Frame());
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(g_commands.IsEnabled(CMD_COMBINED_SELECT));
}
