// One look of the radar at every security. Its baseline is a tenth of them, ten times: linear growth gives a ratio
// of 1.

#include "bench/bench.h"
#include "platform/format.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/warnings/engine/warning_checks.h"

namespace {

void ScanRounds(benchmark::State& state, int securities, int rounds)
{
    std::vector<stock_code_record> records(securities);
    for (int i = 0; i < securities; ++i) {
        records[i].code = Format("60%04d", i);
        records[i].market = MARKET_SH;
        records[i].position = int16_t(i);
    }
    g_stockTable = std::make_unique<CStockTable>();
    g_stockTable->SetRecords(MARKET_SH, std::move(records));
    for (int i = 0; i < securities; ++i)
        g_stockTable->SetQuote(MARKET_SH, i, {.prevClose = 10, .open = 10, .last = 10.1F});

    WarningChecks checks;
    for (auto _ : state)
        for (int look = 0; look < securities * rounds; ++look)
            benchmark::DoNotOptimize(checks.CheckRadar(look % securities));
}

void warn_scan(benchmark::State& state)
{
    ScanRounds(state, int(state.range()), 1);
}

void warn_scan_baseline(benchmark::State& state)
{
    ScanRounds(state, int(state.range()) / 10, 10);
}

BENCHMARK(warn_scan)->Arg(6000);
BENCHMARK(warn_scan_baseline)->Arg(6000);
const RatioTarget scanTarget("warn_scan/6000", 1.5);

} // namespace
