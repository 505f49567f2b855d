// Looking a security up by its code costs the same however many the table holds.
#include "bench/bench.h"
#include "platform/format.h"
#include "terminal/core/securities/stock_table.h"

namespace {

void stock_lookup(benchmark::State& state)
{
    const int perMarket = int(state.range(0)) / 2;
    std::vector<stock_code_record> records(perMarket);
    QStringList codes;
    for (stock_code_record& record : records)
        record.code = codes.emplace_back(Format("%06d", 600000 + codes.size()));
    CStockTable table;
    table.SetRecords(MARKET_SZ, records);
    table.SetRecords(MARKET_SH, records);

    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.FindRecord(codes[next], MARKET_SH));
        next = (next + 1) % perMarket;
    }
}
BENCHMARK(stock_lookup)->Arg(100)->Arg(12000);
const RatioTarget lookupTarget("stock_lookup/12000", 2, "stock_lookup/100");

} // namespace
