// How the combined selection decides: each condition is tested on the four bars that end on its own day, its truth
// on that day is combined with the others' under AND or OR, and ranking conditions choose among all the securities
// of the run once every security has been looked at.
#pragma once

#include "terminal/core/securities/records.h"
#include "terminal/tools/combined_scheme.h"

#include "libs/formula/calc_interface.h"

#include <array>
#include <span>

// The truth of a condition on a day: met, not met, a formula's own negative signal, or not decided until the ranking
// conditions are resolved. Any other value is unknown and changes nothing when combined.
enum ConditionTruth : int32_t { kNotMet = 0, kMet = 1, kNegative = -1, kUndecided = -888888 };

// The values of an operand on the four bars that end on the condition's day, the day itself last; kCalcNoFloat where
// there is none.
using WindowValues = std::array<float, 4>;

// The truth of a comparing operator on the day. An operand without a value there is not met.
int32_t ApplyOperator(int op, const WindowValues& left, const WindowValues& right);
// The combination so far with one more condition's truth.
int32_t CombineTruth(int32_t combined, int32_t truth, bool all);

// The securities that a ranking condition has valued, the largest value first and a later equal value before the
// earlier ones.
class RankingCollection {
public:
    void Add(float value, StockIndex stock);
    void Clear() { m_entries.clear(); }
    // 排名为 gives the N-th, 排名前 the N largest, 排名后 the N smallest, smallest first.
    StockList Resolve(int op, int n) const;
    size_t Size() const { return m_entries.size(); }

private:
    std::vector<std::pair<float, StockIndex>> m_entries;
};

// The securities of `selected` kept by each ranking in turn: under AND those picked that are still selected, under OR
// the picks followed by the selected ones not picked.
StockList MergeRankings(const StockList& selected, std::span<const StockList> picks, bool all);

struct CombinedRunOptions {
    int periodSlot = kDaySlot;
    bool adjust = true;
    int startDate = 0, endDate = 0; // yyyymmdd, the bars loaded for every security
};

// Decides the securities of a run one by one and resolves the rankings at its end.
class CombinedEvaluator {
public:
    CombinedEvaluator(CalcInterface& calculator, const CSelectScheme& scheme, const CombinedRunOptions& options);

    // A security without a record or with fewer than four bars is not selected and joins no ranking.
    bool Selects(StockIndex stock, const stock_code_record& record);
    // The result of a whole run: `selected` are the securities chosen one by one, `range` all that were looked at.
    StockList Finish(const StockList& selected, const StockList& range) const;

private:
    struct Operands {
        WindowValues left;
        WindowValues right;
    };
    int32_t Evaluate(size_t position, StockIndex stock, const stock_code_record& record);
    std::optional<Operands> ComputeOperands(const scheme_condition& condition, int day,
                                            const stock_code_record& record);
    std::optional<float> PatternFlag(const scheme_condition& condition, const stock_code_record& record);
    WindowValues PriceWindow(int field, int day) const;
    void LoadBars(const stock_code_record& record);

    CalcInterface& m_calculator;
    const CSelectScheme& m_scheme;
    CombinedRunOptions m_options;
    std::vector<calc_bar> m_bars;
    uint64_t m_loadCount = 0;
    std::vector<kline_bar> m_dayBars;
    std::vector<RankingCollection> m_rankings; // one per registered ranking condition
};
