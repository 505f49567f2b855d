#include "terminal/tools/condition_rules.h"

#include "terminal/tools/tool_periods.h"

#include <cmath>

namespace {

// A selection formula's line is 1 where it holds; anything clearly away from 0 counts.
constexpr float kHitThreshold = 0.1F;

bool IsHit(float value)
{
    return HasCalcValue(value) && std::abs(value) > kHitThreshold;
}

} // namespace

std::optional<std::vector<ResolvedCondition>> ResolveConditions(CalcInterface& calculator,
                                                                std::span<const selection_condition> conditions)
{
    std::vector<ResolvedCondition> resolved;
    for (const selection_condition& condition : conditions) {
        int formula = -1;
        for (int index = 0; index < calculator.GetIndexNum(FORMULA_CONDITION) && formula < 0; ++index) {
            if (calculator[FORMULA_CONDITION][index].name == condition.name.Text())
                formula = index;
        }
        if (formula < 0)
            return std::nullopt;
        resolved.push_back({condition, formula});
    }
    return resolved;
}

size_t ConditionInsertPosition(std::span<const selection_condition> conditions, int period)
{
    for (size_t i = conditions.size(); i > 0; --i) {
        if (conditions[i - 1].period == period)
            return i;
    }
    return conditions.size();
}

QString ConditionLine(const selection_condition& condition, bool loaded)
{
    const QString period = kPeriodSlotNames[std::clamp(int(condition.period), 0, kPeriodSlotCount - 1)];
    if (condition.paramCount <= 0)
        return condition.name.Text() + (loaded ? " " : "  ") + period;
    QStringList values;
    for (int i = 0; i < std::min(int(condition.paramCount), kMaxFormulaParams); ++i)
        values << QString::number(condition.values[i]);
    return condition.name.Text() + " (" + values.join(',') + ") " + period;
}

ConditionEvaluator::ConditionEvaluator(CalcInterface& calculator, std::vector<ResolvedCondition> conditions,
                                       const ConditionRunOptions& options)
    : m_calculator(calculator), m_conditions(std::move(conditions)), m_options(options), m_bars(calculator)
{}

bool ConditionEvaluator::Selects(const stock_code_record& record)
{
    if (record.prevClose <= kMinPrice)
        return false;
    const bool any = m_options.mode == kAnyCondition;
    for (size_t group = 0; group < m_conditions.size();) {
        const int period = m_conditions[group].condition.period;
        const HeldBars::Request request{PeriodCodeOfSlot(period), m_options.adjust, m_options.trendRuns};
        if (m_bars.Load(record, request) < 1)
            return false;
        for (; group < m_conditions.size() && m_conditions[group].condition.period == period; ++group) {
            const bool holds = Holds(m_conditions[group]);
            if (holds == any)
                return any;
        }
    }
    return !any;
}

bool ConditionEvaluator::Holds(const ResolvedCondition& resolved)
{
    const selection_condition& condition = resolved.condition;
    tag_INDEXINFO* formula = m_calculator.GetIndexInfo(FORMULA_CONDITION, resolved.formula);
    if (!formula)
        return false;
    // The values go into the slot of the condition's own period, the one that its calculation reads.
    const int count = std::min(int(condition.paramCount), int(formula->params.size()));
    for (int i = 0; i < count; ++i)
        formula->params[i].values[condition.period] = float(condition.values[i]);

    m_bars.Feed();
    const CalcOutput output = m_calculator.Calc(FORMULA_CONDITION, resolved.formula);
    if (output.empty())
        return false;
    const CalcLine& line = output.front();
    const std::span<const calc_bar> bars = m_bars.Bars();
    if (!m_options.history)
        return IsHit(line.At(int(bars.size()) - 1));
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const int date = bars[bar].time.Date();
        if (date >= m_options.startDate && date <= m_options.endDate && IsHit(line.At(int(bar))))
            return true;
    }
    return false;
}
