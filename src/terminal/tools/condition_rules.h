// How the conditional selection decides a security: each condition is a selection formula with its own parameter
// values and period, computed over the security's local bars of that period.
#pragma once

#include "terminal/tools/held_bars.h"
#include "terminal/tools/scheme_files.h"

#include <optional>
#include <vector>

struct ConditionRunOptions {
    CombineMode mode = kAllConditions;
    bool adjust = false;    // precise adjustment for capital changes
    bool trendRuns = false; // each rising or falling run as one bar
    // Whether the condition held on any bar from the first to the last date, not only on the newest bar.
    bool history = false;
    int startDate = 0, endDate = 0;
};

struct ResolvedCondition {
    selection_condition condition;
    int formula = -1; // its position among the selection formulas
};

// Nothing when a condition names a formula that the calculator does not have.
std::optional<std::vector<ResolvedCondition>> ResolveConditions(CalcInterface& calculator,
                                                                std::span<const selection_condition> conditions);

// The position after the last condition of the same period, where a new one goes: conditions of one period lie
// together, so that each security's bars of a period are loaded once.
size_t ConditionInsertPosition(std::span<const selection_condition> conditions, int period);

// "MA (5,10) 日线"; without parameters "MA  日线", as added, or "MA 日线", as loaded.
QString ConditionLine(const selection_condition& condition, bool loaded);

class ConditionEvaluator {
public:
    // The conditions must lie together by period.
    ConditionEvaluator(CalcInterface& calculator, std::vector<ResolvedCondition> conditions,
                       const ConditionRunOptions& options);

    // A security without a price yesterday, or without bars of a condition's period, is not selected. A calculation
    // that fails is a condition that does not hold.
    bool Selects(const stock_code_record& record);

private:
    bool Holds(const ResolvedCondition& condition);

    CalcInterface& m_calculator;
    std::vector<ResolvedCondition> m_conditions;
    ConditionRunOptions m_options;
    HeldBars m_bars;
};
