// The parameter test: a trading system's signals turned into trades and scored, or a condition's hits measured over
// the bars that follow them, for each security of a list; and the search for the parameter values that score best.
#pragma once

#include "libs/formula/calc_interface.h"
#include "terminal/core/securities/markets.h"
#include "terminal/tools/held_bars.h"
#include "terminal/tools/param_grid.h"
#include "terminal/tools/test_trades.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The trading cost of a security, as a fraction of the amount.
float FeeRate(const QString& code, int market);

enum class TradeSignal : uint8_t { None, Buy, Sell };
// A line fires where it is 1; a bar where a buy line fires buys, whatever the sell lines say.
std::vector<TradeSignal> SystemSignals(const CalcOutput& output, int barCount);
std::vector<uint8_t> ConditionHits(const CalcOutput& output, int barCount);

// The trades of one security, 100000 yuan a buy signal. Returns are fractions of the cost.
struct TradeScore {
    int trades = 0, wins = 0, losses = 0;
    double total = 0, winSum = 0, lossSum = 0;
    double bestWin = 0;   // 0 without a win
    double worstLoss = 0; // the deepest loss below 0; 0 without one
};
TradeScore ScoreTrades(std::span<const calc_bar> bars, std::span<const TradeSignal> marks, double fee);

// "总收益最大化" to "盈亏系数最大化".
constexpr int kSystemTargetCount = 8;
extern const char* const kSystemTargetNames[kSystemTargetCount];
// What a run scores for a target; 0 for a security that never traded.
double SystemTargetValue(const TradeScore& score, int target);

// The changes from a hit's close to the highest high, the lowest low, the volume-weighted close and the last close
// of the bars that follow it within the statistics period.
struct SelectionScore {
    enum Measure { kHigh, kLow, kWeighted, kEnd };
    int marks = 0; // bars where the condition held
    std::array<double, 4> sums = {};

    double Sum(int measure) const { return sums[measure]; }
    double Average(int measure) const { return marks > 0 ? sums[measure] / marks : 0; }
    // Targets 0 to 7: the sum and the average of each measure in turn.
    double Statistic(int target) const { return target % 2 == 0 ? Sum(target / 2) : Average(target / 2); }
};
constexpr int kSelectionTargetCount = 8;
extern const char* const kSelectionTargetNames[kSelectionTargetCount];
constexpr int kMinStatPeriod = 2, kMaxStatPeriod = 9999;
SelectionScore ScoreSelection(std::span<const calc_bar> bars, std::span<const uint8_t> hits, int period);

// (last close - first close) / first close; 0 when there is no first close.
double HoldReturn(std::span<const calc_bar> bars);

// The trades as the detail and the chart show them: 300000 yuan a buy signal in whole lots.
std::vector<test_trade_record> SimulateTrades(std::span<const calc_bar> bars, std::span<const TradeSignal> marks,
                                              double fee, StockIndex stock);
// One record for each bar where the condition held.
std::vector<test_trade_record> CollectSignals(std::span<const calc_bar> bars, std::span<const uint8_t> hits);

// What a test runs: a formula of the calculator over the bars between two dates of one period.
struct ParamTestSetup {
    int kind = FORMULA_SYSTEM; // FORMULA_SYSTEM or FORMULA_CONDITION
    int formula = 0;           // its position
    int slot = kDaySlot;       // the period's position
    tag_NTime start, end;
    bool fees = true;
    int target = 0;
    int statPeriod = 20; // conditions only
};

// One security's outcome. In a search the scores are those of its own best combination.
struct StockTestResult {
    StockIndex stock = -1;
    bool loaded = false;
    double hold = 0;
    TradeScore trades;
    std::array<double, kSystemTargetCount> targets = {};
    SelectionScore selection;
    ParamValues best = {}; // a search's best combination for this security
    double bestValue = 0;

    // Trades of a system, hits of a condition.
    int Count(int kind) const { return kind == FORMULA_SYSTEM ? trades.trades : selection.marks; }
};

// Runs tests on the UI thread through the calculator. While it runs, g_calcBusy is held and `poll` is called after
// each calculation of a search and after each security otherwise; it lets events through and returns false to stop.
// The formula's parameter values are as before when a run ends, whatever its end.
class ParamTestEngine {
public:
    using Poll = std::function<bool()>;
    using StockDone = std::function<void(const StockTestResult&)>;

    ParamTestEngine(CalcInterface& calculator, Poll poll) : m_calculator(calculator), m_poll(std::move(poll)) {}

    // The values typed in, once per security that has bars; `done` hears of those alone. False when stopped.
    bool RunValues(const ParamTestSetup& setup, const ParamValues& values, std::span<const StockIndex> stocks,
                   const StockDone& done);
    struct Search {
        bool finished = false;
        // The first combination with the largest sum over all securities among those that traded (or hit) on at
        // least one: a run without a trade scores 0 and would beat every loss. Nothing when none traded.
        std::optional<ParamValues> best;
    };
    // Every combination of the grid on every security; nothing when the formula has no parameters. `done` hears of
    // each security with bars once it is swept, the one that a stop cut short included.
    std::optional<Search> RunSearch(const ParamTestSetup& setup, std::span<const StockIndex> stocks,
                                    const StockDone& done);
    // The trades of one security at the values given, or the hits of a condition.
    std::vector<test_trade_record> Trades(const ParamTestSetup& setup, const ParamValues& values, StockIndex stock);
    // The trades of each security in turn; empty when stopped.
    std::optional<ChartTrades> ChartRun(const ParamTestSetup& setup, const ParamValues& values,
                                        std::span<const StockIndex> stocks);

    // Calculations run so far by searches, for the progress.
    size_t RunCount() const { return m_runs; }

private:
    bool Load(const ParamTestSetup& setup, StockIndex stock, double& fee);
    // The output at these values on the held bars; empty when the calculation failed.
    CalcOutput Compute(const ParamTestSetup& setup, const ParamValues& values);
    void Score(const ParamTestSetup& setup, const CalcOutput& output, double fee, StockTestResult& result) const;

    CalcInterface& m_calculator;
    Poll m_poll;
    HeldBars m_held{m_calculator};
    size_t m_runs = 0;
};
