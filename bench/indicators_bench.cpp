// MA, MACD and KDJ through the calculator, against one hand-written pass for each.
#include "bench/bench.h"
#include "libs/formula/calc_interface.h"

#include <algorithm>
#include <random>

namespace {

using Lines = std::vector<std::vector<float>>;

std::vector<calc_bar> MakeBars(int64_t count)
{
    std::mt19937 dice(1);
    std::uniform_real_distribution<float> move(0.98f, 1.02f);
    std::vector<calc_bar> bars;
    for (float close = 20; std::ssize(bars) < count; close *= move(dice))
        bars.push_back({{}, close, close * 1.01f, close * 0.99f, close});
    return bars;
}

void indicators(benchmark::State& state)
{
    constexpr int kDayPeriod = 4;
    CalcInterface calculator;
    calculator.InputData("600000", 1, kDayPeriod, MakeBars(state.range(0)));
    for (auto _ : state) {
        for (const char* name : {"MA", "MACD", "KDJ"})
            benchmark::DoNotOptimize(
                calculator.Calc(FORMULA_INDICATOR, calculator.GetIndexNo(FORMULA_INDICATOR, name)));
    }
}

Lines Averages(const std::vector<calc_bar>& bars)
{
    constexpr size_t kWindows[] = {5, 10, 20, 60};
    Lines lines(4, std::vector<float>(bars.size()));
    double sums[4] = {};
    for (size_t i = 0; i < bars.size(); ++i) {
        for (size_t k = 0; k < 4; ++k) {
            sums[k] += bars[i].close - (i >= kWindows[k] ? bars[i - kWindows[k]].close : 0.0);
            lines[k][i] = i + 1 >= kWindows[k] ? float(sums[k] / double(kWindows[k])) : kCalcNoFloat;
        }
    }
    return lines;
}

Lines Macd(const std::vector<calc_bar>& bars)
{
    Lines lines(3, std::vector<float>(bars.size()));
    double fast = bars[0].close, slow = fast, dea = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        fast += (bars[i].close - fast) * (2.0 / 13);
        slow += (bars[i].close - slow) * (2.0 / 27);
        dea += (fast - slow - dea) * (2.0 / 10);
        lines[0][i] = float(fast - slow);
        lines[1][i] = float(dea);
        lines[2][i] = float(2 * (fast - slow - dea));
    }
    return lines;
}

Lines Kdj(const std::vector<calc_bar>& bars)
{
    Lines lines(3, std::vector<float>(bars.size()));
    double k = 50, d = 50;
    for (size_t i = 0; i < bars.size(); ++i) {
        float high = bars[i].high, low = bars[i].low;
        for (size_t j = i - std::min<size_t>(i, 8); j < i; ++j) {
            high = std::max(high, +bars[j].high);
            low = std::min(low, +bars[j].low);
        }
        k += ((high > low ? (bars[i].close - low) / (high - low) * 100 : 50) - k) * (1.0 / 3);
        d += (k - d) * (1.0 / 3);
        lines[0][i] = float(k);
        lines[1][i] = float(d);
        lines[2][i] = float(3 * k - 2 * d);
    }
    return lines;
}

void indicators_baseline(benchmark::State& state)
{
    const std::vector<calc_bar> bars = MakeBars(state.range(0));
    for (auto _ : state) {
        for (const auto compute : {Averages, Macd, Kdj})
            benchmark::DoNotOptimize(compute(bars));
    }
}

BENCHMARK(indicators)->Arg(5000);
BENCHMARK(indicators_baseline)->Arg(5000);
const RatioTarget indicatorsTarget("indicators/5000", 3);

} // namespace
