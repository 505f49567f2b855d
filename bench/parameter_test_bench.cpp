// A best-parameter search of the MA trading system over 1,000 combinations on the 1,000 day bars of one security, as
// the parameter test runs it. Its baseline reads the same bars and, for each combination, works out the same
// averages, crossings and trades in one hand-written pass.
#include "bench/bench.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/param_test.h"

#include <random>

namespace {

constexpr int kBars = 1000;
constexpr int kShortValues = 20, kLongStep = 10;

std::vector<calc_bar> g_bars;

int32_t ServeBars(const char*, int16_t, int16_t, void* buffer, int16_t count, tag_NTime, tag_NTime, uint8_t, uintptr_t)
{
    if (!buffer)
        return int32_t(g_bars.size());
    const size_t copied = std::min<size_t>(g_bars.size(), size_t(std::max<int16_t>(count, 0)));
    std::copy_n(g_bars.end() - qsizetype(copied), copied, static_cast<calc_bar*>(buffer));
    return int32_t(copied);
}

void MakeBars()
{
    std::mt19937 dice(1);
    std::uniform_real_distribution<float> move(0.97f, 1.03f);
    g_bars.clear();
    for (float close = 20; g_bars.size() < kBars; close *= move(dice))
        g_bars.push_back({{2024, 1, 1}, close, close * 1.01f, close * 0.99f, close, close * 1000, 1000});
    g_stockTable = std::make_unique<CStockTable>();
    stock_code_record record{};
    record.code = "000001";
    record.market = MARKET_SZ;
    g_stockTable->SetRecords(MARKET_SZ, {record});
    g_stockTable->SetRecords(MARKET_SH, {});
}

// SHORT 1 to 20, LONG 10 to 500 by 10.
void WidenGrid(tag_INDEXINFO& formula)
{
    formula.params[0].minimum = 1, formula.params[0].maximum = kShortValues, formula.params[0].step = 1;
    formula.params[1].minimum = kLongStep, formula.params[1].maximum = 500, formula.params[1].step = kLongStep;
}

std::vector<double> Average(const std::vector<calc_bar>& bars, int n)
{
    std::vector<double> values(bars.size(), std::nan(""));
    double sum = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        sum += bars[i].close;
        if (i >= size_t(n))
            sum -= bars[i - n].close;
        if (i + 1 >= size_t(n))
            values[i] = sum / n;
    }
    return values;
}

// The total return of buying on the fast average's crossing above the slow one and selling on the crossing below.
double TotalReturn(const std::vector<calc_bar>& bars, const std::vector<double>& fast, const std::vector<double>& slow,
                   double fee)
{
    double cost = 0, shares = 0, total = 0;
    for (size_t i = 1; i < bars.size(); ++i) {
        const double c = bars[i].close;
        const bool up = fast[i] > slow[i] && fast[i - 1] <= slow[i - 1];
        const bool down = slow[i] > fast[i] && slow[i - 1] <= fast[i - 1];
        if (up) {
            cost += (1 + fee) * 100000;
            shares += 100000 / c;
        } else if (down && cost > 1) {
            total += (shares * (1 - fee) * c - cost) / cost;
            cost = shares = 0;
        }
    }
    if (cost > 1)
        total += (shares * (1 - fee) * bars.back().close - cost) / cost;
    return total;
}

// The engine's search and the hand-written one in turn.
void parameter_test(benchmark::State& state)
{
    MakeBars();
    CalcInterface calculator;
    calculator.RegisterDataIO(ServeBars);
    const int ma = calculator.GetIndexNo(FORMULA_SYSTEM, "MA");
    WidenGrid(*calculator.GetIndexInfo(FORMULA_SYSTEM, ma));
    const ParamTestSetup setup{.kind = FORMULA_SYSTEM, .formula = ma};
    const StockIndex stock = 0;
    std::vector<calc_bar> bars(kBars);
    TimeInTurn(
        state, 1,
        [&] {
            ParamTestEngine engine(calculator, [] { return true; });
            const auto search = engine.RunSearch(setup, std::span(&stock, 1), [](const StockTestResult&) {});
            benchmark::DoNotOptimize(search);
        },
        [&] {
            bars.resize(size_t(ServeBars("000001", MARKET_SZ, 4, bars.data(), kBars, {}, {}, 0, 0)));
            double best = -1e9;
            for (int fast = 1; fast <= kShortValues; ++fast) {
                const std::vector<double> fastLine = Average(bars, fast);
                for (int slow = kLongStep; slow <= 500; slow += kLongStep)
                    best = std::max(best, TotalReturn(bars, fastLine, Average(bars, slow), 0.0055));
            }
            benchmark::DoNotOptimize(best);
        });
}

BENCHMARK(parameter_test)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();
const RatioTarget parameterTarget("parameter_test/1000:us", 3, "parameter_test/1000:baseline_us");

} // namespace
