#include "terminal/tools/combined_engine.h"

#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/custom_quantities.h"
#include "terminal/tools/pattern_catalogue.h"
#include "terminal/tools/tool_periods.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kEqualTolerance = 0.0001F;
// A pattern as a condition tells flat bars more finely than the market scan, and keeps fewer moves of the trend.
constexpr PatternTolerance kConditionPatterns{.flatBody = 0.00001F, .maxSegments = 60};
constexpr int kNewest = 3;

bool Has(float value)
{
    return HasCalcValue(value) && std::isfinite(value);
}

WindowValues NoValues()
{
    WindowValues values;
    values.fill(kCalcNoFloat);
    return values;
}

// A formula's own truth: its value cut to a whole number; without a value, not met.
int32_t TruthOfValue(float value)
{
    if (!Has(value) || value >= 2147483648.0F || value < -2147483648.0F)
        return kNotMet;
    return int32_t(value);
}

// Bars of the minute periods carry no year; they are of the condition's year.
int BarDate(const calc_time& time, int conditionDate)
{
    return time.year == 0 ? conditionDate / 10000 * 10000 + time.Date() : time.Date();
}

} // namespace

int32_t ApplyOperator(int op, const WindowValues& l, const WindowValues& r)
{
    const int i = kNewest;
    const auto all = [](std::initializer_list<float> values) { return std::ranges::all_of(values, Has); };
    switch (op) {
    case kEqualTo: return all({l[i], r[i]}) && std::abs(l[i] - r[i]) < kEqualTolerance;
    case kGreaterThan: return all({l[i], r[i]}) && l[i] > r[i];
    case kLessThan: return all({l[i], r[i]}) && l[i] < r[i];
    case kCrossesAbove: return all({l[i - 1], r[i - 1], l[i], r[i]}) && l[i - 1] < r[i - 1] && l[i] > r[i];
    case kCrossesBelow: return all({l[i - 1], r[i - 1], l[i], r[i]}) && l[i - 1] > r[i - 1] && l[i] < r[i];
    case kRisingOp: return all({l[i - 1], r[i]}) && l[i - 1] < r[i];
    case kFallingOp: return all({l[i - 1], r[i]}) && l[i - 1] > r[i];
    case kTurnsUpOp: return all({l[i - 1], r[i - 2], r[i]}) && l[i - 1] < r[i - 2] && l[i - 1] < r[i];
    case kTurnsDownOp: return all({l[i - 1], r[i - 2], r[i]}) && l[i - 1] > r[i - 2] && l[i - 1] > r[i];
    }
    return kNotMet;
}

int32_t CombineTruth(int32_t c, int32_t v, bool all)
{
    const auto known = [](int32_t t) { return t == kMet || t == kNotMet || t == kNegative || t == kUndecided; };
    if (!known(v))
        return c;
    if (c == kUndecided)
        c = v;
    if (c == kNotMet) {
        if (v == kMet)
            c = all ? kNotMet : kMet;
        else if (v == kNegative)
            c = all ? kNotMet : kNegative;
    } else if (c == kMet) {
        if (v == kNotMet)
            c = all ? kNotMet : kMet;
        else if (v == kNegative)
            c = kNotMet;
    } else if (c == kNegative) {
        if (v == kNotMet)
            c = all ? kNotMet : kNegative;
        else if (v == kMet)
            c = kNotMet;
    }
    return c;
}

void RankingCollection::Add(float value, StockIndex stock)
{
    const auto at = std::ranges::find_if(m_entries, [value](const auto& entry) { return entry.first <= value; });
    m_entries.insert(at, {value, stock});
}

StockList RankingCollection::Resolve(int op, int n) const
{
    StockList picks;
    const size_t count = m_entries.size();
    if (op == kRankedAt) {
        const size_t rank = size_t(std::max(n, 1));
        if (rank <= count)
            picks.push_back(m_entries[rank - 1].second);
        return picks;
    }
    const size_t take = std::min(count, size_t(std::max(n, 0)));
    for (size_t k = 0; k < take; ++k)
        picks.push_back(m_entries[op == kRankedTop ? k : count - 1 - k].second);
    return picks;
}

StockList MergeRankings(const StockList& selected, std::span<const StockList> picks, bool all)
{
    StockList current = selected;
    for (const StockList& chosen : picks) {
        StockList next;
        if (all) {
            std::ranges::copy_if(chosen, std::back_inserter(next),
                                 [&](StockIndex stock) { return std::ranges::find(current, stock) != current.end(); });
        } else {
            next = chosen;
            std::ranges::copy_if(current, std::back_inserter(next),
                                 [&](StockIndex stock) { return std::ranges::find(chosen, stock) == chosen.end(); });
        }
        current = std::move(next);
    }
    return current;
}

CombinedEvaluator::CombinedEvaluator(CalcInterface& calculator, const CSelectScheme& scheme,
                                     const CombinedRunOptions& options)
    : m_calculator(calculator), m_scheme(scheme), m_options(options), m_rankings(scheme.RankingPositions().size())
{}

void CombinedEvaluator::LoadBars(const stock_code_record& record)
{
    m_calculator.InputDataInfo(record.Code(), record.market, PeriodCodeOfSlot(m_options.periodSlot),
                               tag_NTime::FromDate(m_options.startDate), tag_NTime::FromDate(m_options.endDate),
                               m_options.adjust);
    const std::span<const calc_bar> loaded = m_calculator.Bars();
    m_bars.assign(loaded.begin(), loaded.end());
    m_loadCount = m_calculator.LoadCount();
    m_dayBars.clear();
    if (std::ranges::any_of(m_scheme.Conditions(), [](const auto& c) { return c.kind == kPatternCondition; }))
        m_dayBars = ReadBars(&record, KLINE_PERIOD::Day);
}

bool CombinedEvaluator::Selects(StockIndex stock, const stock_code_record& record)
{
    const std::vector<scheme_condition>& conditions = m_scheme.Conditions();
    if (conditions.empty())
        return false;
    LoadBars(record);
    if (m_bars.size() < 4)
        return false;
    int32_t combined = kNotMet;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const int32_t truth = Evaluate(i, stock, record);
        combined = i == 0 ? truth : combined;
        combined = CombineTruth(combined, truth, m_scheme.Logic() == 0);
    }
    return combined == kMet;
}

int32_t CombinedEvaluator::Evaluate(size_t position, StockIndex stock, const stock_code_record& record)
{
    const scheme_condition& condition = m_scheme.Conditions()[position];
    // The newest bar on or before the condition's own day; without one the condition is not met.
    int day = int(m_bars.size()) - 1;
    while (day >= 0 && BarDate(m_bars[size_t(day)].time, condition.date) > condition.date)
        --day;
    const std::optional<Operands> operands = day < 0 ? std::nullopt : ComputeOperands(condition, day, record);
    const bool ranking = (condition.kind == kIndicatorCondition || condition.kind == kSystemDataCondition) &&
                         IsRankingOperator(condition.op);
    if (!operands)
        return ranking ? kUndecided : kNotMet;
    if (ranking) {
        const auto& positions = m_scheme.RankingPositions();
        const auto entry = std::ranges::find(positions, int(position));
        if (entry != positions.end() && Has(operands->left[kNewest]))
            m_rankings[size_t(entry - positions.begin())].Add(operands->left[kNewest], stock);
        return kUndecided;
    }
    if (condition.kind == kIndicatorCondition || condition.kind == kSystemDataCondition)
        return ApplyOperator(condition.op, operands->left, operands->right);
    return TruthOfValue(operands->left[kNewest]);
}

WindowValues CombinedEvaluator::PriceWindow(int field, int day) const
{
    WindowValues values = NoValues();
    for (int k = 0; k < 4; ++k) {
        const int bar = day - kNewest + k;
        if (bar < 0)
            continue;
        const calc_bar& b = m_bars[size_t(bar)];
        const float price = field == kHighField   ? b.high
                            : field == kOpenField ? b.open
                            : field == kLowField  ? b.low
                                                  : b.close;
        values[size_t(k)] = price >= kMinPrice ? price : kCalcNoFloat;
    }
    return values;
}

std::optional<CombinedEvaluator::Operands> CombinedEvaluator::ComputeOperands(const scheme_condition& condition,
                                                                              int day, const stock_code_record& record)
{
    CalcOutput output;
    if (condition.kind != kSystemDataCondition && condition.kind != kPatternCondition) {
        tag_INDEXINFO* formula = m_calculator.GetIndexInfo(condition.kind, condition.item);
        if (!formula)
            return std::nullopt;
        // The condition's own values, in the slot of the period that the calculation reads.
        for (size_t i = 0; i < std::min(condition.params.size(), formula->params.size()); ++i)
            formula->params[i].values[size_t(m_options.periodSlot)] = condition.params[i];
        // A pattern test or a window that drew while events went through may have loaded other bars.
        if (m_calculator.LoadCount() != m_loadCount) {
            m_calculator.InputData(record.Code(), record.market, PeriodCodeOfSlot(m_options.periodSlot), m_bars);
            m_loadCount = m_calculator.LoadCount();
        }
        output = m_calculator.Calc(condition.kind, condition.item);
        if (output.empty())
            return std::nullopt;
    }
    const auto lineWindow = [&](int line) {
        WindowValues values = NoValues();
        for (int k = 0; k < 4; ++k) {
            if (size_t(line) < output.size())
                values[size_t(k)] = output[size_t(line)].At(day - kNewest + k);
        }
        return values;
    };
    const auto window = [&](const condition_operand& operand) -> std::optional<WindowValues> {
        switch (operand.source) {
        case kPriceField: return PriceWindow(operand.index, day);
        case kFormulaLine: return lineWindow(operand.index);
        case kConstant: {
            WindowValues values;
            values.fill(operand.value);
            return values;
        }
        }
        return std::nullopt;
    };

    Operands operands{NoValues(), NoValues()};
    if (condition.left.source == kSystemData) {
        const quote_snapshot quote = g_stockTable ? g_stockTable->GetQuote(&record) : quote_snapshot{};
        const bool historic = day < int(m_bars.size()) - 1 || (g_localDataDate > 0 && condition.date < g_localDataDate);
        QuantitySource source{record, quote, g_stockTable ? g_stockTable->FindIndex(record.Code(), record.market) : -1,
                              m_options.adjust, true};
        if (historic)
            source.history = std::span(m_bars).first(size_t(day) + 1);
        if (const std::optional<double> value = QuantityValue(condition.item, source))
            operands.left.fill(float(*value));
    } else if (condition.left.source == kKLinePattern) {
        const std::optional<float> flag = PatternFlag(condition, record);
        if (!flag)
            return std::nullopt;
        operands.left.fill(*flag);
    } else if (const std::optional<WindowValues> left = window(condition.left)) {
        operands.left = *left;
    }
    for (const condition_operand& operand : condition.right) {
        if (const std::optional<WindowValues> right = window(operand))
            operands.right = *right;
    }
    return operands;
}

std::optional<float> CombinedEvaluator::PatternFlag(const scheme_condition& condition, const stock_code_record& record)
{
    const int group = condition.item / 100;
    if (group < 0 || group > 3)
        return std::nullopt;
    const std::vector<pattern_entry>& table = PatternTable(PatternGroup(group));
    const size_t position = size_t(condition.item % 100);
    if (position + 1 >= table.size())
        return std::nullopt;
    // The pattern's last bar is the newest day bar on or before the condition's day.
    int last = int(m_dayBars.size()) - 1;
    while (last >= 0 && m_dayBars[size_t(last)].date > condition.date)
        --last;
    if (m_dayBars.size() < 15 || last < 14)
        return 0.0F;
    const pattern_entry& entry = table[position];
    const DayBars bars(m_dayBars);
    const bool trend = TestTrendCondition(m_calculator, record, bars, entry.trend, kConditionPatterns);
    return trend && TestPattern(entry.id, bars, last, kConditionPatterns) == last ? 1.0F : 0.0F;
}

StockList CombinedEvaluator::Finish(const StockList& selected, const StockList& range) const
{
    if (!m_scheme.HasRanking())
        return selected;
    const bool all = m_scheme.Logic() == 0;
    std::vector<StockList> picks;
    const auto& positions = m_scheme.RankingPositions();
    for (size_t k = 0; k < positions.size(); ++k) {
        const scheme_condition& condition = m_scheme.Conditions()[size_t(positions[k])];
        const float n = condition.right.empty() ? 0.0F : condition.right.front().value;
        picks.push_back(m_rankings[k].Resolve(condition.op, int(n)));
    }
    const StockList start = m_scheme.CountPlainConditions() > 0 ? selected : all ? range : StockList();
    return MergeRankings(start, picks, all);
}
