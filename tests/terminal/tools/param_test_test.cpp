#include "support/terminal/bars.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/tools/param_test.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

std::vector<calc_bar> BarsOf(std::initializer_list<float> closes)
{
    std::vector<calc_bar> bars;
    uint8_t day = 1;
    for (const float close : closes) {
        calc_bar bar{};
        bar.time = {2024, 3, day++, 0, 0, 0};
        bar.open = bar.high = bar.low = bar.close = close;
        bar.volume = 1000;
        bars.push_back(bar);
    }
    return bars;
}

using enum TradeSignal;

constexpr StockIndex kNoSuchStock = 30000;

FormulaParam ParamOf(float minimum, float maximum, float step)
{
    return {.minimum = minimum, .maximum = maximum, .step = step};
}

// Rising and falling in waves of 16 bars, so that moving averages cross again and again.
BarList WaveBars(int from, int to, float amplitude)
{
    BarList bars = WeekdayBars(from, to);
    for (size_t i = 0; i < bars.size(); ++i) {
        const float price = 10 + amplitude * float(std::sin(double(i) * 3.14159 / 8)) + float(i) * 0.01f;
        bars[i].open = bars[i].high = bars[i].low = bars[i].close = price;
        bars[i].high += 0.1f;
        bars[i].low -= 0.1f;
    }
    return bars;
}

class ParamTestRun : public BarsTest {
protected:
    ParamTestRun()
    {
        InitFormulaCalculator();
        StoreDayBars(kShBank, WaveBars(20240101, 20241231, 2));
        StoreDayBars(kSzBank, WaveBars(20240101, 20241231, 3));
        setup.formula = g_calculator.GetIndexNo(FORMULA_SYSTEM, "MA");
        setup.start = tag_NTime::FromDate(20240101);
        setup.end = tag_NTime::FromDate(20241231);
    }

    ParamTestSetup setup;
};

} // namespace

TEST(ParamGrid, EachParameterHasAWholeCountOfValues)
{
    const std::vector<FormulaParam> params = {ParamOf(1, 10, 2), ParamOf(5, 5, 1)};
    const ParamGrid grid(params);
    ASSERT_EQ(grid.Count(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(grid.ValuesOf(k)[0], float(1 + 2 * k));
        EXPECT_EQ(grid.ValuesOf(k)[1], 5);
    }

    // Steps that a float cannot hold exactly neither drift past the maximum nor lose its last value.
    const std::vector<FormulaParam> fine = {ParamOf(1, 2, 0.1f), ParamOf(0, 3, 1)};
    const ParamGrid fineGrid(fine);
    ASSERT_EQ(fineGrid.Count(), 44u);
    EXPECT_FLOAT_EQ(fineGrid.ValuesOf(43)[0], 2);
    EXPECT_EQ(fineGrid.ValuesOf(43)[1], 3);
    EXPECT_EQ(fineGrid.ValuesOf(5)[1], 1); // the last parameter changes fastest
    EXPECT_FLOAT_EQ(fineGrid.ValuesOf(5)[0], 1.1f);

    // A step of 0 or less, or a maximum below the minimum, gives the minimum alone.
    const std::vector<FormulaParam> stuck = {ParamOf(3, 9, 0), ParamOf(4, 8, -1), ParamOf(7, 2, 1)};
    EXPECT_EQ(ParamGrid(stuck).Count(), 1u);
    EXPECT_EQ(ParamGrid(stuck).ValuesOf(0)[1], 4);
    EXPECT_EQ(ParamGrid(std::vector<FormulaParam>()).Count(), 0u);
}

TEST(TestTrades, ARecordHoldsItsFieldsWhereTheLayoutPutsThem)
{
    test_trade_record trade{.stock = 7, .kind = TRADE_CLOSE_OUT, .price = 12.5f, .quantity = 2400};
    trade.SetTime({2024, 3, 15, 0, 0, 0});
    uint8_t bytes[sizeof trade];
    std::memcpy(bytes, &trade, sizeof trade);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 2024);
    EXPECT_EQ(bytes[11], 0xFF);
    EXPECT_EQ(bytes[12], 0xFF);
    test_trade_record back;
    std::memcpy(&back, bytes, sizeof back);
    EXPECT_EQ(back.Date(), 20240315);
    EXPECT_EQ(back.quantity, 2400);
    EXPECT_TRUE(back.ClosesPosition());
}

TEST(TestTrades, TheChartKeepsEveryClosingTradeOfADay)
{
    test_trade_record buy{.stock = 1, .kind = TRADE_BUY}, first{.stock = 1, .kind = TRADE_SELL},
        second{.stock = 2, .kind = TRADE_SELL};
    for (test_trade_record* trade : {&buy, &first, &second})
        trade->SetTime({2024, 3, 15, 0, 0, 0});
    ChartTrades chart;
    chart.Add(std::vector{buy, first});
    chart.Add(std::vector{second});
    EXPECT_EQ(chart.all.size(), 3u);
    ASSERT_EQ(chart.closedByDay.size(), 2u);
    EXPECT_EQ(chart.closedByDay.begin()->second.stock, 1);
    EXPECT_EQ(std::next(chart.closedByDay.begin())->second.stock, 2);
}

TEST(ParamTest, FeesFollowTheMarketAndTheCode)
{
    const struct {
        const char* code;
        int market;
        float rate;
    } cases[] = {{"000001", MARKET_SZ, 0.0055f}, {"200002", MARKET_SZ, 0.0055f}, {"300001", MARKET_SZ, 0},
                 {"500001", MARKET_SH, 0.0025f}, {"600000", MARKET_SH, 0.0065f}, {"900901", MARKET_SH, 0.0055f},
                 {"700001", MARKET_SH, 0},       {"600000", MARKET_SZ, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FeeRate(c.code, c.market), c.rate) << c.code << " " << c.market;
}

TEST(ParamTest, ABuyLineWinsOverASellLineOnOneBar)
{
    CalcOutput output(4);
    output[0].series = {{1, 0, 0.99995f, kCalcNoFloat}};
    output[1].series = {{1, 1, 0, 0}};
    output[3].series = {{0, 0, 0, 1.0002f}};
    EXPECT_EQ(SystemSignals(output, 4), (std::vector{Buy, Sell, Buy, None}));
    EXPECT_EQ(ConditionHits(output, 4), (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST(ParamTest, SignalsOfLongLinesAreThoseOfEachBarAlone)
{
    // Lines of every length against the marks that each bar gives by itself, buy lines last.
    constexpr int kBars = 1003;
    const float values[] = {0, 1, 0.99995f, 1.0002f, kCalcNoFloat, std::nanf("")};
    std::mt19937 dice(5);
    CalcOutput output(4);
    for (const auto& [line, length] : {std::pair{0, kBars}, {1, kBars}, {2, 500}}) { // line 3 is missing
        std::vector<float>& series = output[size_t(line)].series.emplace_back();
        for (int bar = 0; bar < length; ++bar)
            series.push_back(values[dice() % std::size(values)]);
    }
    std::vector<TradeSignal> expected(kBars, None);
    for (const auto& [line, signal] : {std::pair{1, Sell}, {3, Sell}, {0, Buy}, {2, Buy}}) {
        for (int bar = 0; bar < kBars; ++bar) {
            if (std::fabs(output[size_t(line)].At(bar) - 1.0f) < 0.0001f)
                expected[size_t(bar)] = signal;
        }
    }
    EXPECT_EQ(SystemSignals(output, kBars), expected);
    EXPECT_EQ(SystemSignals(output, 700), std::vector(expected.begin(), expected.begin() + 700));
}

TEST(ParamTest, ScoresCountEveryTrade)
{
    // Two buys in a row make one position of twice the money; a sell without a position is ignored.
    const auto bars = BarsOf({9, 10, 10, 12, 12, 15, 10});
    const TradeScore score = ScoreTrades(bars, std::vector{Sell, Buy, Buy, Sell, Sell, Buy, None}, 0.01);
    ASSERT_EQ(score.trades, 2);
    const double cost = 2 * 1.01 * 100000, first = (20000 * 0.99 * 12 - cost) / cost;
    const double second = (100000.0 / 15 * 0.99 * 10 - 101000) / 101000; // closed out on the last bar
    EXPECT_NEAR(score.total, first + second, 1e-9);
    EXPECT_EQ(score.wins, 1);
    EXPECT_EQ(score.losses, 1);
    EXPECT_NEAR(SystemTargetValue(score, 1), (first + second) / 2, 1e-9);
    EXPECT_NEAR(SystemTargetValue(score, 2), second, 1e-9);
    EXPECT_NEAR(SystemTargetValue(score, 3), first / 2, 1e-9);
    EXPECT_NEAR(SystemTargetValue(score, 4), second / 2, 1e-9); // the losses over all trades
    EXPECT_NEAR(SystemTargetValue(score, 5), first, 1e-9);
    EXPECT_NEAR(SystemTargetValue(score, 6), second, 1e-9);

    const TradeScore wins = ScoreTrades(bars, std::vector{Buy, Sell, None, None, None, None, None}, 0);
    EXPECT_DOUBLE_EQ(SystemTargetValue(wins, 7), 1);
    const TradeScore losses = ScoreTrades(bars, std::vector{None, None, None, None, None, Buy, None}, 0);
    EXPECT_DOUBLE_EQ(SystemTargetValue(losses, 7), -1);

    // A trade that gains less than 0.0001 counts as a loss, and its average stays as it is.
    const TradeScore flat = ScoreTrades(BarsOf({10000, 10000.5f}), std::vector{Buy, Sell}, 0);
    ASSERT_EQ(flat.losses, 1);
    EXPECT_NEAR(SystemTargetValue(flat, 4), 0.00005, 1e-9);

    // Without a trade every target scores 0, so that the security adds nothing to a combination's sum.
    const TradeScore none = ScoreTrades(bars, std::vector<TradeSignal>(7, Sell), 0);
    EXPECT_EQ(none.trades, 0);
    for (int target = 0; target < kSystemTargetCount; ++target)
        EXPECT_EQ(SystemTargetValue(none, target), 0) << target;
}

TEST(ParamTest, TradesShownAreWholeLotsAndCloseTheLastPosition)
{
    auto bars = BarsOf({12.34f, 13, 11, 12});
    bars[1].high = 14;
    bars[2].low = 10;
    const auto trades = SimulateTrades(bars, std::vector{Buy, None, Sell, Buy}, 0, 5);
    ASSERT_EQ(trades.size(), 4u);
    EXPECT_EQ(trades[0].kind, TRADE_BUY);
    EXPECT_EQ(trades[0].quantity, 24300);
    EXPECT_EQ(trades[0].profit, 0);
    EXPECT_EQ(trades[1].kind, TRADE_SELL);
    EXPECT_EQ(trades[1].quantity, 24300);
    const double cost = 24300 * 12.34;
    EXPECT_NEAR(trades[1].profit, 24300 * 11 - cost, 0.1);
    EXPECT_NEAR(trades[1].best_pct, (24300 * 14 - cost) * 100 / cost, 1e-3);
    EXPECT_NEAR(trades[1].worst_pct, (24300 * 10 - cost) * 100 / cost, 1e-3);
    EXPECT_EQ(trades[3].kind, TRADE_CLOSE_OUT);
    EXPECT_EQ(trades[3].stock, 5);
    EXPECT_EQ(trades[3].Date(), 20240304);

    const auto hits = CollectSignals(bars, std::vector<uint8_t>{0, 1, 1, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].stock, -1);
    EXPECT_EQ(hits[0].kind, TRADE_SIGNAL);
    EXPECT_EQ(hits[1].Date(), 20240303);
}

TEST(ParamTest, ConditionHitsAreMeasuredOverTheBarsThatFollow)
{
    auto bars = BarsOf({10, 12, 8, 11});
    bars[1].volume = 3000;
    const SelectionScore score = ScoreSelection(bars, std::vector<uint8_t>(4, 1), 2);
    EXPECT_EQ(score.marks, 4);
    // Bar 0 sees bars 1 and 2, bar 1 bars 2 and 3, bar 2 bar 3 alone; the last bar has no window.
    EXPECT_NEAR(score.Sum(SelectionScore::kHigh), 0.2 + (11 - 12) / 12.0 + 3 / 8.0, 1e-9);
    EXPECT_NEAR(score.Sum(SelectionScore::kLow), -0.2 + -4 / 12.0 + 3 / 8.0, 1e-9);
    EXPECT_NEAR(score.Sum(SelectionScore::kEnd), -0.2 + -1 / 12.0 + 3 / 8.0, 1e-9);
    const double weighted = (3000 * 12 + 1000 * 8) / 4000.0;
    EXPECT_NEAR(score.Sum(SelectionScore::kWeighted), (weighted - 10) / 10 + (9.5 - 12) / 12 + 3 / 8.0, 1e-9);
    EXPECT_NEAR(score.Statistic(7), score.Sum(SelectionScore::kEnd) / 4, 1e-12);
    EXPECT_DOUBLE_EQ(HoldReturn(bars), 0.1);
}

TEST_F(ParamTestRun, TheBestCombinationGivesTheReportedFiguresWhenRunAlone)
{
    tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_SYSTEM, setup.formula);
    const auto before = formula.params;
    int busyDuring = 0;
    ParamTestEngine engine(g_calculator, [&] {
        busyDuring = g_calcBusy;
        // A chart loads another security meanwhile; the test goes on with its own bars.
        g_calculator.InputDataInfo("600005", MARKET_SH, int(KLINE_PERIOD::Day), -1, false);
        return true;
    });
    std::vector<StockTestResult> rows;
    const std::vector<StockIndex> stocks = {kShBank, kSzBank, kNoSuchStock};
    const auto search = engine.RunSearch(setup, stocks, [&](const StockTestResult& row) { rows.push_back(row); });
    ASSERT_TRUE(search && search->finished && search->best);
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(g_calcBusy, 0);
    EXPECT_EQ(engine.RunCount(), 2 * ParamGrid(formula.params).Count()); // the unknown security runs nothing
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[0].trades.trades, 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(formula.params[i].values, before[i].values);

    // The best values, run alone, give each security the total that the search summed for them.
    double searched = 0, alone = 0;
    ParamTestEngine single(g_calculator, [] { return true; });
    std::vector<StockIndex> reported;
    ASSERT_TRUE(single.RunValues(setup, *search->best, stocks, [&](const StockTestResult& row) {
        alone += row.targets[0];
        reported.push_back(row.stock);
        EXPECT_TRUE(row.loaded);
    }));
    EXPECT_EQ(reported, std::vector<StockIndex>({kShBank, kSzBank})); // nothing for the security without bars
    ParamTestEngine again(g_calculator, [] { return true; });
    for (const StockIndex stock : stocks) {
        const auto trades = again.Trades(setup, *search->best, stock);
        EXPECT_EQ(trades.empty(), stock == kNoSuchStock);
    }
    // No other combination sums more.
    const ParamGrid grid(formula.params);
    for (size_t c = 0; c < grid.Count(); ++c) {
        double sum = 0;
        ParamTestEngine one(g_calculator, [] { return true; });
        one.RunValues(setup, grid.ValuesOf(c), stocks, [&](const StockTestResult& row) { sum += row.targets[0]; });
        EXPECT_LE(sum, alone + 1e-9) << c;
        if (grid.ValuesOf(c) == search->best)
            searched = sum;
    }
    EXPECT_DOUBLE_EQ(searched, alone);
}

TEST_F(ParamTestRun, AStopEndsTheRunAndRestoresTheParameters)
{
    tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_SYSTEM, setup.formula);
    const auto before = formula.params;
    int polls = 0;
    ParamTestEngine engine(g_calculator, [&] { return ++polls < 3; });
    const std::vector<StockIndex> stocks = {kShBank, kSzBank};
    std::vector<StockIndex> rows;
    const auto search = engine.RunSearch(setup, stocks, [&](const StockTestResult& row) { rows.push_back(row.stock); });
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->finished);
    EXPECT_EQ(engine.RunCount(), 3u);
    EXPECT_EQ(rows, std::vector<StockIndex>{kShBank}); // the one swept in part, with what it ran
    EXPECT_EQ(g_calcBusy, 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(formula.params[i].values, before[i].values);

    polls = 0;
    int returnRows = 0;
    EXPECT_FALSE(engine.RunValues(setup, {5, 20}, std::vector<StockIndex>(4, kShBank),
                                  [&](const StockTestResult&) { ++returnRows; }));
    EXPECT_EQ(returnRows, 3);
    polls = 2;
    EXPECT_FALSE(engine.ChartRun(setup, {5, 20}, stocks));
    polls = -10;
    const auto chart = engine.ChartRun(setup, {5, 20}, stocks);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->HasTrades());
}

TEST_F(ParamTestRun, ACombinationWithoutATradeIsNeverTheBest)
{
    // Falling through small waves of 24 bars: every crossing of the averages buys and then sells lower, so each trading
    // combination sums a loss while a short average as long as the long one never trades and scores 0.
    BarList falling = WeekdayBars(20240101, 20241231);
    for (size_t i = 0; i < falling.size(); ++i) {
        const float price = 12 + 0.4f * float(std::sin(double(i) * 3.14159 / 12)) - float(i) * 0.02f;
        falling[i].open = falling[i].high = falling[i].low = falling[i].close = price;
    }
    StoreDayBars(kShBank, falling);
    StoreDayBars(kSzBank, falling);
    tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_SYSTEM, setup.formula);
    formula.params[0] = {.minimum = 10, .maximum = 10, .step = 1};
    formula.params[1] = {.minimum = 5, .maximum = 15, .step = 5};
    const std::vector<StockIndex> stocks = {kShBank, kSzBank};

    ParamTestEngine alone(g_calculator, [] { return true; });
    int neverTrades = -1;
    alone.RunValues(setup, {10, 10}, stocks, [&](const StockTestResult& row) { neverTrades = row.trades.trades; });
    ASSERT_EQ(neverTrades, 0);
    for (const ParamValues values : {ParamValues{10, 5}, ParamValues{10, 15}}) {
        alone.RunValues(setup, values, stocks, [&](const StockTestResult& row) {
            ASSERT_GT(row.trades.trades, 0);
            ASSERT_LT(row.targets[0], 0);
        });
    }

    ParamTestEngine engine(g_calculator, [] { return true; });
    std::vector<StockTestResult> rows;
    const auto search = engine.RunSearch(setup, stocks, [&](const StockTestResult& row) { rows.push_back(row); });
    ASSERT_TRUE(search && search->finished && search->best);
    EXPECT_NE((*search->best)[1], 10);
    for (const StockTestResult& row : rows)
        EXPECT_NE(row.best[1], 10); // each security's own best follows the same rule

    // When no combination trades, there is no best at all.
    formula.params[1] = {.minimum = 10, .maximum = 10, .step = 1};
    const auto none = engine.RunSearch(setup, stocks, [](const StockTestResult&) {});
    ASSERT_TRUE(none && none->finished);
    EXPECT_FALSE(none->best);
}
