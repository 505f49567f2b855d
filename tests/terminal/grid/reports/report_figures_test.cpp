// The figures of the strength, hot-block and history reports, against values worked out by hand.
#include "support/terminal/bars.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/grid/engine/grid_cell.h"
#include "terminal/grid/reports/history_figures.h"
#include "terminal/grid/reports/hot_block_figures.h"
#include "terminal/grid/reports/index_sort_dialog.h"
#include "terminal/grid/reports/strength_figures.h"

#include <QTreeWidget>

using testing::DoubleNear;
using testing::ElementsAre;

namespace {

constexpr double kNo = REPORT_NO_VALUE;

// Closes 10, 11, 12, ... on consecutive weekdays from `from`.
BarList RisingBars(int from, int count)
{
    BarList bars = WeekdayBars(from, DateNumber(DateOf(from).addDays(count * 2)));
    bars.resize(count);
    for (int n = 0; n < count; ++n)
        bars[n].close = float(10 + n);
    return bars;
}

double Percent(double from, double to)
{
    return (to - from) * 100 / from;
}

} // namespace

TEST(StrengthFigures, ChangesOverDaysNeedMoreBarsThanDays)
{
    const BarList bars = RisingBars(20240101, 12); // last close 21
    const strength_record record = ComputeStrength(bars, {1, 2, 5, 11, 12});
    EXPECT_THAT(std::span(record.values).first(strength_record::kChangeCount),
                ElementsAre(DoubleNear(Percent(20, 21), 1e-9), DoubleNear(Percent(20, 21), 1e-9),
                            DoubleNear(Percent(19, 21), 1e-9), DoubleNear(Percent(16, 21), 1e-9),
                            DoubleNear(Percent(10, 21), 1e-9), kNo, kNo));
    EXPECT_EQ(record[strength_record::Close], 21);
    EXPECT_EQ(record[strength_record::Amount], bars.back().amount);

    EXPECT_THAT(ComputeStrength(BarList(bars.begin(), bars.begin() + 1), {1, 2, 3, 4, 5}).values,
                ElementsAre(kNo, kNo, kNo, kNo, kNo, kNo, kNo, 10, 10, 10, 10, 10000));
    EXPECT_THAT(ComputeStrength({}, {1, 2, 3, 4, 5}).values, testing::Each(kNo));
}

TEST(StrengthFigures, TheYearRunsFromTheLastCloseBeforeTheSameDayAYearEarlier)
{
    BarList bars = {FlatBar(20230227, 8), FlatBar(20230228, 10), FlatBar(20230301, 12), FlatBar(20240229, 15)};
    EXPECT_DOUBLE_EQ(ComputeStrength(bars, {1, 1, 1, 1, 1})[strength_record::Year], Percent(10, 15));

    bars.erase(bars.begin(), bars.begin() + 2); // the first bar is then after 20230229
    EXPECT_EQ(ComputeStrength(bars, {1, 1, 1, 1, 1})[strength_record::Year], kNo);

    // A close that the file marks as missing gives no change.
    bars = {FlatBar(20240610, 10), FlatBar(20240611, float(kNo))};
    EXPECT_EQ(ComputeStrength(bars, {1, 1, 1, 1, 1})[strength_record::Today], kNo);
}

TEST(StrengthFigures, ABenchmarkShiftsOnlyTheChangesAndComesOffWithoutDrift)
{
    strength_record stock = strength_record::Missing();
    stock.values = {5, 6, kNo, 8, 9, 10, 11, 7, 8, 6, 7.5, 1000};
    const strength_record absolute = stock;
    strength_record first = stock;
    first.values[1] = kNo;
    strength_record second = strength_record::Missing();
    second.values.fill(2);

    ShiftByBenchmark(stock, first, -1);
    EXPECT_THAT(stock.values, ElementsAre(0, 6, kNo, 0, 0, 0, 0, 7, 8, 6, 7.5, 1000));
    ShiftByBenchmark(stock, first, +1);
    ShiftByBenchmark(stock, second, -1);
    EXPECT_THAT(stock.values, ElementsAre(3, 4, kNo, 6, 7, 8, 9, 7, 8, 6, 7.5, 1000));
    ShiftByBenchmark(stock, second, +1);
    EXPECT_EQ(stock.values, absolute.values);
}

class ReportFiguresTest : public SecuritiesTest {};

TEST_F(ReportFiguresTest, StrengthReadsTheStocksDayFilesButNoAdditionalMarket)
{
    StoreDayBars(kShBank, RisingBars(20240605, 6)); // through today
    const strength_record record = ComputeStockStrength(kShBank, {1, 2, 3, 4, 5});
    EXPECT_DOUBLE_EQ(record[strength_record::FirstDays + 4], Percent(10, 15));
    FillDsMarkets();
    EXPECT_THAT(ComputeStockStrength(kDsCopper, {1, 2, 3, 4, 5}).values, testing::Each(kNo));
}

TEST_F(ReportFiguresTest, HotBlocksOfAllKindsKeepUserSectorsApartFromRegions)
{
    g_userBlocks.resize(99);
    for (int n = 0; n < 99; ++n)
        g_userBlocks[n].name = QString("板块%1").arg(n);
    g_conceptSectors = {{"新能源", {kShSteel}}};

    const std::vector<hot_block_entry> blocks = ListHotBlocks(HotBlockKind::All);
    ASSERT_EQ(blocks.size(), 99 + 2 + RegionNames().size() + IndustryNames().size() + 1);
    EXPECT_EQ(blocks[98].name, "板块98");
    EXPECT_EQ(blocks[98].List(), ListId::Sector(98));
    EXPECT_EQ(blocks[99].List(), ListId({kCategoryOwnStocks, kRangeCategory}));
    EXPECT_EQ(blocks[100].List(), ListId({kCategoryConditionStocks, kRangeCategory}));
    EXPECT_EQ(blocks[101].List(), ListId::Sector(kRangeRegions));
    EXPECT_EQ(blocks[101].name, RegionNames().front());
    EXPECT_EQ(blocks.back().name, "新能源");
    EXPECT_THAT(blocks.back().Stocks(), ElementsAre(kShSteel));
    EXPECT_TRUE(ListHotBlocks(HotBlockKind::Combination).empty());
    EXPECT_EQ(ListHotBlocks(HotBlockKind::Industry).size(), size_t(IndustryNames().size()));
}

TEST_F(ReportFiguresTest, TodaysMembersAreCappedAndSkippedWithoutAPrice)
{
    quote_snapshot quote = g_stockTable->GetQuote(RecordOf(kShBank)); // previous close 8
    quote.last = 9.6F;
    quote.volume = 5000;
    quote.amount = 48000;
    SetTestQuote(kShBank, quote);
    const std::optional<hot_block_member> bank = MemberToday(kShBank);
    ASSERT_TRUE(bank);
    EXPECT_DOUBLE_EQ(bank->change, 0.101);
    EXPECT_TRUE(bank->rising);
    EXPECT_EQ(bank->volume, 5000);

    quote.last = 0;
    SetTestQuote(kShBank, quote);
    EXPECT_FALSE(MemberToday(kShBank));
}

TEST(HotBlockFigures, ASectorSumsItsMembersAndItsLeaderMayBeStockZero)
{
    const std::vector<hot_block_member> members = {
        {.stock = 0,
         .volume = 300,
         .amount = 3000,
         .change = 0.05,
         .rising = true,
         .tradableShares = 100,
         .marketValue = 5000,
         .yearProfit = 250},
        {.stock = 7, .volume = 100, .amount = 1000, .change = -0.01, .tradableShares = 300},
        {.stock = 9, .volume = 0, .amount = 0, .change = 0.05, .rising = true, .tradableShares = 0},
    };
    const hot_block_record record = SumHotBlock(members, 4);
    EXPECT_NEAR(record[hot_block_record::Change], (0.05 - 0.01 + 0.05) / 3 * 100, 1e-9);
    EXPECT_NEAR(record[hot_block_record::WeightedChange], (0.05 * 100 - 0.01 * 300) / 400 * 100, 1e-9);
    EXPECT_EQ(record[hot_block_record::Volume], 400);
    EXPECT_EQ(record[hot_block_record::Turnover], 400 * 0.0001 / 400 * 10000);
    EXPECT_EQ(record[hot_block_record::PriceEarnings], 20);
    EXPECT_EQ(record[hot_block_record::Leader], 9); // the last of the equal best
    EXPECT_EQ(record[hot_block_record::StockCount], 4);
    EXPECT_EQ(record[hot_block_record::RisingCount], 2);

    EXPECT_EQ(SumHotBlock(std::span(members).first(1), 1)[hot_block_record::Leader], 0);
    EXPECT_EQ(SumHotBlock({}, 3)[hot_block_record::Change], kNo);
    EXPECT_THAT(SumHotBlock({}, 0).values, testing::Each(kNo));
}

TEST(HotBlockFigures, AnIntervalCountsFromTheCloseBeforeIt)
{
    const BarList bars = {FlatBar(20240603, 10), FlatBar(20240604, 11), FlatBar(20240605, 12), FlatBar(20240606, 15)};
    struct Case {
        DateRange dates;
        double volume, amount, change;
    } cases[] = {
        {{20240604, 20240605}, 20, 11000 + 12000, 0.2}, // from the close of 3 June
        {{20240604, 20240604}, 10, 11000, 0.1},
        {{20240601, 20240604}, 20, 10000 + 11000, 0.1}, // listed within: its first bar counts
        {{20240607, 20240610}, 0, 0, 0},                // after the last bar
        {{20240520, 20240531}, 0, 0, 0},                // listed after the interval
    };
    for (const Case& c : cases) {
        const interval_stats stats = ComputeIntervalStats(bars, c.dates);
        EXPECT_EQ(stats.volume, c.volume) << c.dates.first;
        EXPECT_EQ(stats.amount, c.amount) << c.dates.first;
        EXPECT_NEAR(stats.change, c.change, 1e-6) << c.dates.first;
    }
    const interval_stats none = ComputeIntervalStats({}, {20240604, 20240605});
    EXPECT_EQ(none.volume + none.amount + none.change, 0);

    BarList heavy = {FlatBar(20240603, 10), FlatBar(20240604, 10), FlatBar(20240605, 10)};
    heavy[1].volume = heavy[2].volume = 3'000'000'000U;
    EXPECT_EQ(ComputeIntervalStats(heavy, {20240604, 20240605}).volume, 60'000'000);
}

TEST(HotBlockFigures, SortsByRisingShareThenCountAndPutsMissingLast)
{
    const auto block = [](double count, double rising, double amount) {
        hot_block_record record;
        record.values[hot_block_record::StockCount] = count;
        record.values[hot_block_record::RisingCount] = rising;
        record.values[hot_block_record::Amount] = amount;
        return record;
    };
    std::vector<hot_block_record> records = {block(20, 9, 100), block(10, 5, 300), block(2, 2, 100),
                                             hot_block_record::Missing(), block(10, 5, 0)};
    const std::vector<hot_block_entry> names = {
        {.name = "乙"}, {.name = "甲"}, {.name = "丙"}, {.name = "丁"}, {.name = "戊"}};
    // Equal figures go by the number of stocks, then by the row; descending reverses both.
    EXPECT_THAT(SortHotBlocks(records, names, {9, true}), ElementsAre(4, 1, 0, 2, 3));
    EXPECT_THAT(SortHotBlocks(records, names, {4, true}), ElementsAre(1, 0, 2, 4, 3));
    EXPECT_THAT(SortHotBlocks(records, names, {4, false}), ElementsAre(4, 2, 0, 1, 3));
    EXPECT_THAT(SortHotBlocks(records, names, {0, false}), ElementsAre(2, 3, 1, 4, 0)); // 丙丁甲戊乙 in GBK

    ComputeAmountShares(records);
    EXPECT_EQ(records[1][hot_block_record::AmountShare], 60);
    EXPECT_EQ(records[3][hot_block_record::AmountShare], kNo);
}

TEST_F(ReportFiguresTest, AHistoryDayIsItsBarWithTheChangeAndTurnover)
{
    const BarList bars = {FlatBar(20240606, 10), FlatBar(20240607, 12)};
    stock_code_record& bank = *RecordOf(kShBank);
    bank.tradableShares = 50; // 500,000 shares
    history_record day = ComputeHistoryDay(bars, 20240607, bank);
    EXPECT_THAT(std::span(day.values).first(history_record::FirstLine),
                ElementsAre(DoubleNear(20, 1e-9), 12, 12, 12, 12, 1000, 12000, DoubleNear(0.2, 1e-9)));
    EXPECT_EQ(ComputeHistoryDay(bars, 20240606, bank)[history_record::Change], kNo);
    EXPECT_THAT(ComputeHistoryDay(bars, 20240605, bank).values, testing::Each(kNo));

    stock_code_record& warrant = *RecordOf(kShWarrant);
    warrant.tradableShares = 50;
    warrant.volumeUnit = 100;
    EXPECT_NEAR(ComputeHistoryDay(bars, 20240607, warrant)[history_record::Turnover], 20, 1e-9);
}

TEST_F(ReportFiguresTest, IndicatorsComputeWithTheSlotsParametersAndLeaveTheUsersAlone)
{
    const int ma = g_calculator.GetIndexNo(FORMULA_INDICATOR, "MA");
    const int macd = g_calculator.GetIndexNo(FORMULA_INDICATOR, "MACD");
    const float userValue = g_calculator[FORMULA_INDICATOR][ma].params[0].values[kDaySlot];
    const history_indicator_slot indicators[] = {{ma, 4, {2, 3, 4, 5}}, {macd, 4, {12, 26, 9}}};

    EXPECT_THAT(HistoryLineNames(indicators), ElementsAre("MA1", "MA2", "MA3", "MA4", "DIF", "DEA", "MACD"));
    EXPECT_EQ(HistoryIndicatorTitle(indicators), "均线_MA(2,3,4,5)   平滑异同平均_MACD(12,26,9)   ");

    const BarList bars = RisingBars(20240603, 6); // closes 10 .. 15
    history_record day = ComputeHistoryDay(bars, bars[4].date, *RecordOf(kShBank));
    ComputeHistoryLines(day, *RecordOf(kShBank), bars, 4, indicators);
    EXPECT_THAT(
        std::span(day.values).subspan(history_record::FirstLine, 4),
        ElementsAre(DoubleNear(13.5, 1e-5), DoubleNear(13, 1e-5), DoubleNear(12.5, 1e-5), DoubleNear(12, 1e-5)));
    EXPECT_EQ(g_calculator[FORMULA_INDICATOR][ma].params[0].values[kDaySlot], userValue);
    EXPECT_EQ(day[history_record::FirstLine + 7], kNo);
}

TEST(HistoryFigures, TooManyLinesAreCutAndUnknownIndicatorsEndTheList)
{
    const int ma2 = g_calculator.GetIndexNo(FORMULA_INDICATOR, "MA2"); // six lines
    const history_indicator_slot indicators[] = {{ma2}, {ma2}, {ma2}, {ma2}, {ma2}};
    EXPECT_EQ(HistoryLineNames(indicators).size(), history_record::kMaxLines);

    g_historyIndicators = {history_indicator_slot{ma2}, {-5}, {ma2}, {ma2}};
    g_historyIndicatorCount = 4;
    EXPECT_EQ(UsedHistoryIndicators().size(), 1);
    g_historyIndicatorCount = 1;
    EXPECT_EQ(DefaultHistoryIndicator("无此指标").number, 21);
    EXPECT_THAT(DefaultHistoryIndicator("MACD").params, ElementsAre(12, 26, 9, 0, 0, 0));
}

TEST(ReportCalendar, StepsGoFromTradingDayToTradingDayAndStopAtTheEnds)
{
    const std::vector<int> calendar = {20240603, 20240604, 20240607};
    EXPECT_EQ(StepTradingDay(calendar, 20240604, -1), 20240603);
    EXPECT_EQ(StepTradingDay(calendar, 20240604, +1), 20240607);
    EXPECT_EQ(StepTradingDay(calendar, 20240603, -1), std::nullopt);
    EXPECT_EQ(StepTradingDay(calendar, 20240607, +1), std::nullopt);
    EXPECT_EQ(StepTradingDay({}, 20240607, -1), std::nullopt);
}

TEST(IndexSortDialog, WritesTheChosenIndicatorAndItsParametersIntoTheSlot)
{
    const int macd = g_calculator.GetIndexNo(FORMULA_INDICATOR, "MACD");
    g_historyIndicators = {DefaultHistoryIndicator("MA")};
    g_historyIndicatorSlot = 1;
    CIndexSortDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "指标排序");
    auto* tree = dialog.findChild<QTreeWidget*>("formulas");
    const auto items = tree->findItems("MACD 平滑异同平均", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    tree->setCurrentItem(items.back());
    dialog.accept();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(g_historyIndicators[1].number, macd);
    EXPECT_THAT(g_historyIndicators[1].params, ElementsAre(12, 26, 9, 0, 0, 0));
    EXPECT_EQ(g_historyIndicators[0].number, g_calculator.GetIndexNo(FORMULA_INDICATOR, "MA"));
    g_historyIndicatorSlot = 0;
}
