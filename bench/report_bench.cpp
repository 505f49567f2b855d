// The interval report: the figures of 2,000 securities over a year of day bars, against reading their day files.
#include "bench/bench.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/reports/interval_report.h"

#include <QTemporaryDir>

namespace {

constexpr int kDays = 365;
constexpr DateRange kInterval{20241125, 20241220}; // late in the year: nearly the whole file is read

// Each security trades on every weekday of 2024.
struct YearOfBars {
    explicit YearOfBars(int count)
    {
        g_dataDir = directory.path();
        g_settings.hisViewTq = false;
        std::vector<stock_code_record> records(count + 1, {.volumeUnit = 100, .amountFactor = 1, .market = MARKET_SH});
        records[0].code = "999999";
        for (int i = 1; i <= count; ++i) {
            records[i].code = Format("%06d", 600000 + i);
            records[i].tradableShares = 1000;
        }
        g_stockTable->SetRecords(MARKET_SZ, {});
        g_stockTable->SetRecords(MARKET_SH, records);
        for (int i = 0; i <= count; ++i) {
            std::vector<kline_bar> bars;
            for (QDate day(2024, 1, 1); day.year() == 2024 && bars.size() < kDays; day = day.addDays(1)) {
                const float price = 10 + float((i + day.dayOfYear()) % 37) / 10;
                if (day.dayOfWeek() <= Qt::Friday)
                    bars.push_back({DateNumber(day), price, price + 0.2F, price - 0.2F, price + 0.1F, price * 1e5F,
                                    uint32_t(1e4 + day.day())});
            }
            MergeDayBars(g_stockTable->GetRecord(i), bars);
            stocks.push_back(i);
        }
    }

    QTemporaryDir directory;
    StockList stocks;
};

void interval_report(benchmark::State& state)
{
    const YearOfBars market(int(state.range()));
    for (auto _ : state) {
        const interval_markets amounts = ComputeMarketAmounts(kInterval);
        for (const StockIndex stock : market.stocks)
            benchmark::DoNotOptimize(ComputeInterval(*g_stockTable->GetRecord(stock), kInterval, amounts));
    }
}

void interval_report_baseline(benchmark::State& state)
{
    const YearOfBars market(int(state.range()));
    for (auto _ : state)
        for (const StockIndex stock : market.stocks)
            benchmark::DoNotOptimize(ReadBarFile(g_stockTable->GetRecord(stock), KLINE_PERIOD::Day));
}

} // namespace

BENCHMARK(interval_report)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(interval_report_baseline)->Arg(2000)->Unit(benchmark::kMillisecond);
const RatioTarget intervalTarget("interval_report/2000", 3);
