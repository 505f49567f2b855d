// A conditional selection over the market: MACD买入 on 250 day bars of each security, as the selection dialog runs
// it. Its baseline reads the same bars and works out the same crossing in one hand-written pass.
#include "bench/bench.h"
#include "bench/macd_condition.h"
#include "platform/format.h"

#include <random>

namespace {

constexpr int kBarsEach = 250;

std::vector<std::vector<calc_bar>> g_market;

std::vector<calc_bar> MakeBars(std::mt19937& dice)
{
    std::uniform_real_distribution<float> move(0.97f, 1.03f);
    std::vector<calc_bar> bars;
    for (float close = 20; bars.size() < kBarsEach; close *= move(dice))
        bars.push_back({{2024, 1, 1}, close, close * 1.01f, close * 0.99f, close, close * 1000, 1000});
    return bars;
}

// The local data of the securities "000000" and on.
int32_t ServeBars(const char* code, int16_t, int16_t, void* buffer, int16_t count, tag_NTime, tag_NTime, uint8_t,
                  uintptr_t)
{
    const std::vector<calc_bar>& bars = g_market[size_t(std::atoi(code))];
    if (!buffer)
        return int32_t(bars.size());
    const size_t copied = std::min<size_t>(bars.size(), size_t(std::max<int16_t>(count, 0)));
    std::copy_n(bars.end() - qsizetype(copied), copied, static_cast<calc_bar*>(buffer));
    return int32_t(copied);
}

std::vector<stock_code_record> MakeMarket(int securities)
{
    std::mt19937 dice(1);
    g_market.clear();
    std::vector<stock_code_record> records(static_cast<size_t>(securities));
    for (int i = 0; i < securities; ++i) {
        g_market.push_back(MakeBars(dice));
        records[i].code = Format("%06d", i);
        records[i].market = MARKET_SZ;
        records[i].prevClose = 10;
    }
    return records;
}

void condition_select(benchmark::State& state)
{
    const std::vector<stock_code_record> records = MakeMarket(int(state.range()));
    CalcInterface calculator;
    calculator.RegisterDataIO(ServeBars);
    ConditionEvaluator evaluator = MacdBuyEvaluator(calculator);
    for (auto _ : state) {
        int selected = 0;
        for (const stock_code_record& record : records)
            selected += evaluator.Selects(record);
        benchmark::DoNotOptimize(selected);
    }
}

// DIF crosses above DEA on the last bar.
bool MacdCrossesUp(const std::vector<calc_bar>& bars)
{
    double fast = bars[0].close, slow = fast, dea = 0, lastDif = 0, lastDea = 0;
    for (const calc_bar& bar : bars) {
        lastDif = fast - slow;
        lastDea = dea;
        fast += (bar.close - fast) * (2.0 / 13);
        slow += (bar.close - slow) * (2.0 / 27);
        dea += (fast - slow - dea) * (2.0 / 10);
    }
    return fast - slow > dea && lastDif <= lastDea;
}

void condition_select_baseline(benchmark::State& state)
{
    const std::vector<stock_code_record> records = MakeMarket(int(state.range()));
    std::vector<calc_bar> bars(kBarsEach);
    for (auto _ : state) {
        int selected = 0;
        for (const stock_code_record& record : records) {
            const int count = ServeBars(record.code.bytes, record.market, 4, bars.data(), kBarsEach, {}, {}, 0, 0);
            bars.resize(size_t(count));
            selected += MacdCrossesUp(bars);
        }
        benchmark::DoNotOptimize(selected);
    }
}

BENCHMARK(condition_select)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(condition_select_baseline)->Arg(6000)->Unit(benchmark::kMillisecond);
const RatioTarget selectTarget("condition_select/6000", 3);

} // namespace
