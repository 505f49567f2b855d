// MA, MACD and KDJ through the calculator, against one hand-written pass for each that gives the same bits.
#include "bench/bench.h"
#include "libs/formula/calc_interface.h"

#include <algorithm>
#include <cstring>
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

constexpr const char* kNames[] = {"MA", "MACD", "KDJ"};

// The lines as the formulas define them, each in one plain loop: the same sums and averages in doubles, the same
// shares rounded to floats, the same float steps, and kCalcNoFloat where a line has no value. The benchmark checks
// that they agree with the calculator to the bit.
Lines Averages(const std::vector<calc_bar>& bars)
{
    constexpr size_t kWindows[] = {5, 10, 20, 60};
    Lines lines(4, std::vector<float>(bars.size()));
    for (size_t k = 0; k < 4; ++k) {
        const size_t window = kWindows[k];
        const double factor = 1.0 / double(window);
        double sum = 0;
        for (size_t i = 0; i < bars.size(); ++i) {
            sum += i >= window ? double(bars[i].close) - bars[i - window].close : bars[i].close;
            lines[k][i] = i + 1 >= window ? float(sum * factor) : kCalcNoFloat;
        }
    }
    return lines;
}

Lines Macd(const std::vector<calc_bar>& bars)
{
    const double fastShare = float(2 / 13.0), slowShare = float(2 / 27.0), deaShare = float(2 / 10.0);
    Lines lines(3, std::vector<float>(bars.size()));
    double fast = bars[0].close, slow = fast, dea = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i > 0) {
            fast = fast * (1 - fastShare) + bars[i].close * fastShare;
            slow = slow * (1 - slowShare) + bars[i].close * slowShare;
        }
        const float dif = float(fast) - float(slow);
        dea = i > 0 ? dea * (1 - deaShare) + dif * deaShare : dif;
        lines[0][i] = dif;
        lines[1][i] = float(dea);
        lines[2][i] = (dif - float(dea)) * 2;
    }
    return lines;
}

// RSV over the last nine bars, 50 where they have no range; K and D its averages taking in a third, from the first.
Lines Kdj(const std::vector<calc_bar>& bars)
{
    constexpr size_t kWindow = 9;
    const double share = float(1.0 / 3);
    Lines lines(3, std::vector<float>(bars.size()));
    double k = 0, d = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        float high = bars[i].high, low = bars[i].low;
        for (size_t j = i - std::min(i, kWindow - 1); j < i; ++j) {
            high = std::max(high, +bars[j].high);
            low = std::min(low, +bars[j].low);
        }
        const float range = high - low;
        const float rsv = (range == 0 ? 0.5f : (bars[i].close - low) / range) * 100;
        k = i > 0 ? k * (1 - share) + rsv * share : rsv;
        d = i > 0 ? d * (1 - share) + float(k) * share : float(k);
        lines[0][i] = float(k);
        lines[1][i] = float(d);
        lines[2][i] = 3 * float(k) - 2 * float(d);
    }
    return lines;
}

// Whether the plain loops give the calculator's lines to the bit.
bool AgreeWithTheCalculator(const std::vector<calc_bar>& bars,
                            std::span<Lines (*const)(const std::vector<calc_bar>&)> loops)
{
    constexpr int kDayPeriod = 4;
    CalcInterface calculator;
    calculator.InputData("600000", 1, kDayPeriod, bars);
    for (size_t formula = 0; formula < std::size(kNames); ++formula) {
        const CalcOutput output =
            calculator.Calc(FORMULA_INDICATOR, calculator.GetIndexNo(FORMULA_INDICATOR, kNames[formula]));
        const Lines lines = loops[formula](bars);
        if (output.size() != lines.size())
            return false;
        for (size_t line = 0; line < lines.size(); ++line) {
            if (output[line].series.front().size() != lines[line].size() ||
                std::memcmp(output[line].series.front().data(), lines[line].data(), lines[line].size() * sizeof(float)))
                return false;
        }
    }
    return true;
}

// The calculator's lines and the plain loops in turn.
void indicators(benchmark::State& state)
{
    constexpr int kDayPeriod = 4;
    constexpr int kPasses = 40; // some 5 ms of each
    const std::vector<calc_bar> bars = MakeBars(state.range(0));
    Lines (*const loops[])(const std::vector<calc_bar>&) = {Averages, Macd, Kdj};
    if (!AgreeWithTheCalculator(bars, loops))
        return state.SkipWithError("the plain loops differ from the calculator");
    CalcInterface calculator;
    calculator.InputData("600000", 1, kDayPeriod, bars);
    TimeInTurn(
        state, kPasses,
        [&] {
            for (const char* name : kNames)
                benchmark::DoNotOptimize(
                    calculator.Calc(FORMULA_INDICATOR, calculator.GetIndexNo(FORMULA_INDICATOR, name)));
        },
        [&] {
            for (const auto compute : loops)
                benchmark::DoNotOptimize(compute(bars));
        });
}

BENCHMARK(indicators)->Arg(5000)->UseManualTime();
const RatioTarget indicatorsTarget("indicators/5000:us", 1.5, "indicators/5000:baseline_us");

} // namespace
