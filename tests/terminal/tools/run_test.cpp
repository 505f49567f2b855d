#include "platform/files.h"
#include "support/terminal/bars.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/tools/custom_quantities.h"
#include "terminal/tools/held_bars.h"
#include "terminal/tools/selection_run.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

class ToolRun : public BarsTest {
protected:
    ToolRun() { InitFormulaCalculator(); }
};

} // namespace

TEST_F(ToolRun, HeldBarsGoBackIntoTheCalculatorAfterAnotherLoad)
{
    StoreDayBars(kShBank, WeekdayBars(20240101, 20240610, 8));
    StoreDayBars(kShSteel, WeekdayBars(20240501, 20240610, 4));
    HeldBars held(g_calculator);
    const int bankBars = held.Load(*RecordOf(kShBank), {});
    ASSERT_GT(bankBars, 100);
    // A chart loads another security while the run lets events through.
    ASSERT_GT(g_calculator.InputDataInfo("600005", MARKET_SH, int(KLINE_PERIOD::Day), -1, false), 0);
    ASSERT_EQ(held.Count(), bankBars);
    EXPECT_FLOAT_EQ(held.Bars().back().close, 8);
    held.Feed();
    ASSERT_EQ(int(g_calculator.Bars().size()), bankBars);
    EXPECT_FLOAT_EQ(g_calculator.Bars().back().close, 8);
}

TEST_F(ToolRun, AStoppedRunGivesNoResultAndTheBusyCountFollowsTheRun)
{
    CColorProgressCtrl progress;
    QLabel stocks, selected;
    SelectionRun run({&progress, &stocks, &selected, nullptr});
    const StockList all = {kSzBank, kSzVanke, kShBank, kShSteel, kShTv};

    int busyDuring = 0;
    const auto whole = run.Run(all, "", [&](StockIndex stock, const stock_code_record&) {
        busyDuring = g_calcBusy;
        return stock != kSzVanke;
    });
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, StockList({kSzBank, kShBank, kShSteel, kShTv}));
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(g_calcBusy, 0);
    EXPECT_EQ(selected.text(), "4/80.0%");

    int looked = 0;
    const auto stopped = run.Run(all, "", [&](StockIndex, const stock_code_record&) {
        run.Stop();
        return ++looked > 0;
    });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(looked, 2); // the stop takes effect before the third security
    EXPECT_EQ(selected.text(), "");
    EXPECT_EQ(g_calcBusy, 0);
}

// What comes in while the last securities are looked at gets through before the result, but a stop that comes then
// finds the run complete: the result stays whole.
TEST_F(ToolRun, TheRunLetsEventsThroughAtItsEndAndAStopThenKeepsTheWholeResult)
{
    CColorProgressCtrl progress;
    QLabel stocks, selected;
    SelectionRun run({&progress, &stocks, &selected, nullptr});
    const StockList all = {kSzBank, kSzVanke, kShBank, kShSteel, kShTv};

    std::optional<bool> postedInRun;
    const auto whole = run.Run(all, "", [&](StockIndex stock, const stock_code_record&) {
        if (stock == all.back()) {
            QMetaObject::invokeMethod(
                qApp, [&] { postedInRun = run.IsRunning(); }, Qt::QueuedConnection);
            run.Stop();
        }
        return true;
    });
    EXPECT_EQ(postedInRun, true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, all);
    EXPECT_EQ(selected.text(), "5/100.0%");
}

TEST_F(ToolRun, TheRangeStartsWithBothAShareCategoriesAndIsBounded)
{
    EXPECT_EQ(RangeText(DefaultSelectionRange()), "上证Ａ股 深证Ａ股 ");
    const StockList stocks = ExpandSelectionRange(DefaultSelectionRange());
    EXPECT_TRUE(std::ranges::find(stocks, kShBank) != stocks.end());
    EXPECT_TRUE(std::ranges::find(stocks, kSzBank) != stocks.end());
    EXPECT_TRUE(std::ranges::find(stocks, kShIndex) == stocks.end());
}

TEST_F(ToolRun, QuantitiesFollowTheirRules)
{
    stock_code_record record = *RecordOf(kShBank);
    record.tradableShares = 10000;
    record.volumeUnit = 100;
    record.base.finance.zgb = 20000;
    record.base.finance.jly = 1000;
    record.base.reportMonths = 6;
    quote_snapshot quote{};
    quote.prevClose = 8;
    quote.volume = 20000;
    const QuantitySource source{record, quote, kShBank};
    struct Case {
        int id;
        std::optional<double> value;
    };
    const Case cases[] = {
        {50, 2.0},    // 换手率: 20,000 lots of 100 among 10,000 x 10,000 shares
        {40, {}},     // 现价: no trade today
        {47, 0.0},    // 涨幅 without a price
        {49, {}},     // 市盈率 without a price
        {28, 0.05},   // 每股收益
        {0, 20000.0}, // 总股本
    };
    for (const Case& test : cases) {
        const std::optional<double> value = QuantityValue(test.id, source);
        ASSERT_EQ(value.has_value(), test.value.has_value()) << test.id;
        if (value) {
            EXPECT_NEAR(*value, *test.value, 1e-6) << test.id;
        }
    }
    quote.last = 10;
    // Half a year's profit counts twice: 2,000 over 20,000 shares is 0.1 a share.
    EXPECT_NEAR(*QuantityValue(49, source), 100, 1e-3);
    EXPECT_EQ(CustomQuantities().size(), 50U);
    EXPECT_TRUE(std::ranges::is_sorted(CustomQuantities(), {}, &custom_quantity::tab));
}
