#include "terminal/tools/param_test.h"

#include "libs/formula/series.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/tool_periods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kTiny = 0.0001;
constexpr double kPriceCeiling = 10000000;
constexpr double kScoreUnit = 100000;  // yuan a buy signal, for the scores
constexpr double kRecordUnit = 300000; // yuan a buy signal, for the trades shown
constexpr int kLot = 100;

// The values of an output line; none when the formula has no such line.
std::span<const float> LineValues(const CalcOutput& output, size_t line, int barCount)
{
    if (line >= output.size() || output[line].series.empty())
        return {};
    const std::vector<float>& values = output[line].series.front();
    return std::span(values).first(std::min(values.size(), size_t(std::max(barCount, 0))));
}

// A line fires where it is 1. A missing value lies far from it.
bool Fires(float value)
{
    return std::fabs(value - 1.0f) < float(kTiny);
}

// Restores the formula's parameter values when a run ends.
class KeptParams {
public:
    explicit KeptParams(tag_INDEXINFO* formula) : m_formula(formula)
    {
        if (m_formula)
            m_params = m_formula->params;
    }
    ~KeptParams()
    {
        if (m_formula)
            m_formula->params = m_params;
    }
    KeptParams(const KeptParams&) = delete;
    KeptParams& operator=(const KeptParams&) = delete;

private:
    tag_INDEXINFO* m_formula;
    std::vector<FormulaParam> m_params;
};

} // namespace

const char* const kSystemTargetNames[kSystemTargetCount] = {
    "总收益最大化",   "平均收益最大化",     "扣除最大赢利后收益最大化", "平均赢利最大化",
    "平均亏损最小化", "单次最大赢利最大化", "单次最大亏损最小化",       "盈亏系数最大化"};

const char* const kSelectionTargetNames[kSelectionTargetCount] = {
    "最高涨幅总收益最大化", "最高涨幅平均收益最大化", "最低亏损总收益最大化", "最低亏损平均收益最大化",
    "加权均价总收益最大化", "加权均价平均收益最大化", "固定周期总收益最大化", "固定周期平均收益最大化"};

float FeeRate(const QString& code, int market)
{
    const QChar first = code.isEmpty() ? QChar() : code[0];
    if (market == MARKET_SZ)
        return first == '0' || first == '2' ? 0.0055f : 0;
    if (market == MARKET_SH) {
        if (first == '5')
            return 0.0025f;
        if (first == '6')
            return 0.0065f;
        if (first == '9')
            return 0.0055f;
    }
    return 0;
}

std::vector<TradeSignal> SystemSignals(const CalcOutput& output, int barCount)
{
    const size_t bars = size_t(std::max(barCount, 0));
    // A line that the formula lacks, or that ends early, fires nowhere beyond its values.
    std::array<std::vector<float>, 4> padded;
    std::array<const float*, 4> lines;
    for (size_t line = 0; line < lines.size(); ++line) {
        const std::span<const float> values = LineValues(output, line, barCount);
        if (values.size() < bars) {
            padded[line].assign(bars, kCalcNoFloat);
            std::ranges::copy(values, padded[line].begin());
        }
        lines[line] = values.size() < bars ? padded[line].data() : values.data();
    }
    // The buy lines win. One pass in whole numbers, which the compiler makes vector code of, then the marks.
    std::vector<int32_t> kinds(bars);
    formula::FillBars(kinds.data(), 0, bars, [&lines](size_t i) {
        const int buy = Fires(lines[0][i]) | Fires(lines[2][i]);
        const int sell = Fires(lines[1][i]) | Fires(lines[3][i]);
        return buy * int(TradeSignal::Buy) + (sell & ~buy & 1) * int(TradeSignal::Sell);
    });
    std::vector<TradeSignal> marks(bars);
    std::ranges::transform(kinds, marks.begin(), [](int32_t kind) { return TradeSignal(kind); });
    return marks;
}

std::vector<uint8_t> ConditionHits(const CalcOutput& output, int barCount)
{
    std::vector<uint8_t> hits(std::max(barCount, 0));
    const std::span<const float> values = LineValues(output, 0, barCount);
    for (size_t i = 0; i < values.size(); ++i)
        hits[i] = Fires(values[i]);
    return hits;
}

TradeScore ScoreTrades(std::span<const calc_bar> bars, std::span<const TradeSignal> marks, double fee)
{
    TradeScore score;
    double cost = 0, shares = 0;
    const auto close = [&](double price) {
        const double r = (shares * (1 - fee) * price - cost) / cost;
        ++score.trades;
        score.total += r;
        if (r >= kTiny) {
            ++score.wins;
            score.winSum += r;
            score.bestWin = score.wins == 1 ? r : std::max(score.bestWin, r);
        } else {
            ++score.losses;
            score.lossSum += r;
            if (r < score.worstLoss)
                score.worstLoss = r;
        }
        cost = shares = 0;
    };
    const size_t count = std::min(bars.size(), marks.size());
    for (size_t i = 0; i < count; ++i) {
        const double c = bars[i].close;
        if (marks[i] == TradeSignal::Buy) {
            if (c > kTiny) {
                cost += (1 + fee) * kScoreUnit;
                shares += kScoreUnit / c;
            }
        } else if (marks[i] == TradeSignal::Sell && cost > 1 && c > kTiny) {
            close(c);
        }
    }
    if (count > 0 && cost > 1 && bars[count - 1].close > kTiny)
        close(bars[count - 1].close);
    return score;
}

double SystemTargetValue(const TradeScore& score, int target)
{
    if (score.trades == 0)
        return 0;
    const double n = score.trades;
    switch (target) {
    case 0: return score.total;
    case 1: return score.total / n;
    case 2: return score.total - score.bestWin;
    case 3: return score.winSum / n;
    case 4: return score.lossSum / n; // every loss is below 0.0001, and so is their average
    case 5: return score.bestWin;
    case 6: return score.worstLoss;
    case 7: {
        const double won = std::fabs(score.winSum), lost = std::fabs(score.lossSum);
        return won + lost < kTiny ? 0 : (won - lost) / (won + lost);
    }
    default: return 0;
    }
}

SelectionScore ScoreSelection(std::span<const calc_bar> bars, std::span<const uint8_t> hits, int period)
{
    SelectionScore score;
    const int count = int(std::min(bars.size(), hits.size()));
    for (int i = 0; i < count; ++i) {
        const double c = bars[i].close;
        if (!hits[i] || c <= kTiny)
            continue;
        ++score.marks;
        const int d = std::min(count - 1 - i, period);
        if (d <= 0)
            continue; // no bar follows it: no change
        double high = bars[i + 1].high, low = bars[i + 1].low, volume = 0, weighted = 0;
        for (int j = i + 1; j <= i + d; ++j) {
            high = std::max(high, double(bars[j].high));
            low = std::min(low, double(bars[j].low));
            volume += bars[j].volume;
            weighted += double(bars[j].volume) * bars[j].close;
        }
        const double end = bars[i + d].close;
        const double average = volume < kTiny ? end : weighted / volume;
        score.sums[SelectionScore::kHigh] += (high - c) / c;
        score.sums[SelectionScore::kLow] += (low - c) / c;
        score.sums[SelectionScore::kWeighted] += (average - c) / c;
        score.sums[SelectionScore::kEnd] += (end - c) / c;
    }
    return score;
}

double HoldReturn(std::span<const calc_bar> bars)
{
    if (bars.empty() || bars.front().close <= kTiny)
        return 0;
    return (double(bars.back().close) - bars.front().close) / bars.front().close;
}

std::vector<test_trade_record> SimulateTrades(std::span<const calc_bar> bars, std::span<const TradeSignal> marks,
                                              double fee, StockIndex stock)
{
    std::vector<test_trade_record> trades;
    double cost = 0;
    int32_t shares = 0;
    size_t lastBuy = 0;
    const auto tradable = [](double c) { return c > kTiny && c < kPriceCeiling; };
    const auto closing = [&](size_t i, TestTradeKind kind) {
        const double c = bars[i].close;
        double high = bars[lastBuy].high, low = bars[lastBuy].low;
        for (size_t j = lastBuy; j <= i && HasCalcValue(bars[j].close); ++j) {
            high = std::max(high, double(bars[j].high));
            low = std::min(low, double(bars[j].low));
        }
        const double kept = shares * (1 - fee);
        test_trade_record trade{.stock = stock, .kind = kind, .price = float(c), .quantity = shares};
        trade.SetTime(bars[i].time);
        trade.profit = float(kept * c - cost);
        trade.profit_pct = float((kept * c - cost) * 100 / cost);
        trade.best_pct = float((kept * high - cost) * 100 / cost);
        trade.worst_pct = float((kept * low - cost) * 100 / cost);
        trades.push_back(trade);
        shares = 0;
        cost = 0;
    };
    const size_t count = std::min(bars.size(), marks.size());
    for (size_t i = 0; i < count; ++i) {
        const double c = bars[i].close;
        if (marks[i] == TradeSignal::Buy) {
            if (!tradable(c))
                continue;
            lastBuy = i;
            const int32_t quantity = int32_t(kRecordUnit / c) / kLot * kLot;
            test_trade_record trade{.stock = stock, .kind = TRADE_BUY, .price = float(c), .quantity = quantity};
            trade.SetTime(bars[i].time);
            trades.push_back(trade);
            shares += quantity;
            cost += quantity * c * (1 + fee);
        } else if (marks[i] == TradeSignal::Sell && cost > 1 && tradable(c)) {
            closing(i, TRADE_SELL);
        }
    }
    if (!trades.empty() && cost > 1 && tradable(bars[count - 1].close))
        closing(count - 1, TRADE_CLOSE_OUT);
    return trades;
}

std::vector<test_trade_record> CollectSignals(std::span<const calc_bar> bars, std::span<const uint8_t> hits)
{
    std::vector<test_trade_record> marks;
    for (size_t i = 0; i < std::min(bars.size(), hits.size()); ++i) {
        if (!hits[i] || bars[i].close <= kTiny)
            continue;
        test_trade_record signal{.stock = -1, .kind = TRADE_SIGNAL, .price = bars[i].close};
        signal.SetTime(bars[i].time);
        marks.push_back(signal);
    }
    return marks;
}

bool ParamTestEngine::Load(const ParamTestSetup& setup, StockIndex stock, double& fee)
{
    const stock_code_record* record = g_stockTable ? g_stockTable->GetRecord(stock) : nullptr;
    if (!record)
        return false;
    fee = setup.fees ? FeeRate(record->Code(), record->market) : 0;
    return m_held.Load(*record, {.period = PeriodCodeOfSlot(setup.slot), .start = setup.start, .end = setup.end}) > 0;
}

CalcOutput ParamTestEngine::Compute(const ParamTestSetup& setup, const ParamValues& values)
{
    tag_INDEXINFO* formula = m_calculator.GetIndexInfo(setup.kind, setup.formula);
    if (!formula)
        return {};
    ApplyParamValues(*formula, setup.slot, values);
    m_held.Feed();
    return m_calculator.Calc(setup.kind, setup.formula);
}

void ParamTestEngine::Score(const ParamTestSetup& setup, const CalcOutput& output, double fee,
                            StockTestResult& result) const
{
    const std::span<const calc_bar> bars = m_held.Bars();
    if (setup.kind == FORMULA_SYSTEM) {
        result.trades = ScoreTrades(bars, SystemSignals(output, int(bars.size())), fee);
        for (int target = 0; target < kSystemTargetCount; ++target)
            result.targets[target] = SystemTargetValue(result.trades, target);
    } else {
        result.selection = ScoreSelection(bars, ConditionHits(output, int(bars.size())), setup.statPeriod);
    }
}

bool ParamTestEngine::RunValues(const ParamTestSetup& setup, const ParamValues& values,
                                std::span<const StockIndex> stocks, const StockDone& done)
{
    const CalcBusyScope busy;
    const KeptParams kept(m_calculator.GetIndexInfo(setup.kind, setup.formula));
    for (const StockIndex stock : stocks) {
        StockTestResult result{.stock = stock};
        double fee = 0;
        if (!Load(setup, stock, fee))
            continue; // its row keeps only the name
        result.hold = HoldReturn(m_held.Bars());
        if (const CalcOutput output = Compute(setup, values); !output.empty()) {
            result.loaded = true;
            Score(setup, output, fee, result);
        }
        done(result);
        if (!m_poll())
            return false;
    }
    return true;
}

std::optional<ParamTestEngine::Search>
ParamTestEngine::RunSearch(const ParamTestSetup& setup, std::span<const StockIndex> stocks, const StockDone& done)
{
    tag_INDEXINFO* formula = m_calculator.GetIndexInfo(setup.kind, setup.formula);
    if (!formula)
        return std::nullopt;
    const ParamGrid grid(formula->params);
    const size_t combinations = grid.Count();
    if (combinations == 0)
        return std::nullopt;

    const CalcBusyScope busy;
    const KeptParams kept(formula);
    std::vector<double> sums(combinations, 0.0);
    std::vector<uint8_t> traded(combinations, 0);
    Search search;
    bool stopped = false;
    for (size_t s = 0; s < stocks.size() && !stopped; ++s) {
        StockTestResult best{.stock = stocks[s]};
        double fee = 0;
        if (!Load(setup, stocks[s], fee))
            continue;
        best.hold = HoldReturn(m_held.Bars());
        bool found = false;
        for (size_t combination = 0; combination < combinations; ++combination) {
            const ParamValues values = grid.ValuesOf(combination);
            if (const CalcOutput output = Compute(setup, values); !output.empty()) {
                StockTestResult run;
                Score(setup, output, fee, run);
                const double value =
                    setup.kind == FORMULA_SYSTEM ? run.targets[setup.target] : run.selection.Statistic(setup.target);
                sums[combination] += value;
                traded[combination] |= uint8_t(run.Count(setup.kind) > 0);
                if (run.Count(setup.kind) > 0 && (!found || value > best.bestValue)) {
                    found = true;
                    best.loaded = true;
                    best.trades = run.trades;
                    best.targets = run.targets;
                    best.selection = run.selection;
                    best.best = values;
                    best.bestValue = value;
                }
            }
            ++m_runs;
            if (!m_poll()) {
                stopped = true;
                break;
            }
        }
        done(best); // one that a stop cut short shows the best of the combinations that it ran
    }
    std::optional<size_t> top;
    for (size_t combination = 0; combination < combinations; ++combination) {
        if (traded[combination] && (!top || sums[combination] > sums[*top])) // the first of equal sums
            top = combination;
    }
    if (top)
        search.best = grid.ValuesOf(*top);
    search.finished = !stopped;
    return search;
}

std::vector<test_trade_record> ParamTestEngine::Trades(const ParamTestSetup& setup, const ParamValues& values,
                                                       StockIndex stock)
{
    const CalcBusyScope busy;
    const KeptParams kept(m_calculator.GetIndexInfo(setup.kind, setup.formula));
    double fee = 0;
    if (!Load(setup, stock, fee))
        return {};
    const CalcOutput output = Compute(setup, values);
    if (output.empty())
        return {};
    const std::span<const calc_bar> bars = m_held.Bars();
    if (setup.kind == FORMULA_SYSTEM)
        return SimulateTrades(bars, SystemSignals(output, int(bars.size())), fee, stock);
    return CollectSignals(bars, ConditionHits(output, int(bars.size())));
}

std::optional<ChartTrades> ParamTestEngine::ChartRun(const ParamTestSetup& setup, const ParamValues& values,
                                                     std::span<const StockIndex> stocks)
{
    const CalcBusyScope busy;
    ChartTrades chart;
    for (const StockIndex stock : stocks) {
        if (!m_poll())
            return std::nullopt;
        chart.Add(Trades(setup, values, stock));
    }
    return chart;
}
