// One keystroke of the keyboard spirit, with the calculator's indicators as the terminal has them. The texts match few
// securities, so that no scan ends early.
#include "bench/bench.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/input/typed_input.h"
#include "terminal/core/securities/stock_table.h"

#include <QTemporaryDir>

#include <random>

namespace {

constexpr const char* kKeystrokes[] = {"PF", "PFY", "PFYH", "839", "0839", "60083"};
constexpr int kMaxCandidates = 1000;

void FillTable(int count)
{
    std::mt19937 random(1);
    g_stockTable = std::make_unique<CStockTable>();
    for (const int market : {MARKET_SZ, MARKET_SH}) {
        std::vector<stock_code_record> records(count / 2);
        for (int number = market * 600000; stock_code_record & record : records) {
            record.market = uint8_t(market);
            record.code = Format("%06d", number++);
            std::generate_n(record.initials.bytes, 4, [&] { return char('A' + random() % 26); });
        }
        g_stockTable->SetRecords(market, std::move(records));
    }
}

// The calculator writes its formulas' texts into the user directory.
void StartCalculator()
{
    static const QTemporaryDir directory;
    g_userDir = directory.path();
    InitFormulaCalculator();
}

void typed_match(benchmark::State& state)
{
    StartCalculator();
    FillTable(int(state.range()));
    size_t round = 0;
    for (auto _ : state) {
        const char* typed = kKeystrokes[round++ % std::size(kKeystrokes)];
        benchmark::DoNotOptimize(MatchTypedInput(typed, MatchScope::Everything, kMaxCandidates));
    }
}

void typed_match_baseline(benchmark::State& state)
{
    FillTable(int(state.range()));
    size_t round = 0;
    for (auto _ : state) {
        const std::string_view typed = kKeystrokes[round++ % std::size(kKeystrokes)];
        const auto begins = [typed](const char* text) {
            return std::ranges::mismatch(typed, std::span(text, 8)).in1 == typed.end();
        };
        StockList found;
        for (const int market : {MARKET_SZ, MARKET_SH}) {
            for (const stock_code_record& record : g_stockTable->Records(market)) {
                if (begins(record.code.bytes) || begins(record.initials.bytes))
                    found.push_back(record.position);
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(typed_match)->Arg(12000);
BENCHMARK(typed_match_baseline)->Arg(12000);
const RatioTarget matchTarget("typed_match/12000", 3);

} // namespace
