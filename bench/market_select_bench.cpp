// A conditional selection over the whole market from its day files: MACD买入 on 日线 over 6,000 securities of 6,000
// bars each, through the evaluator, the calculator, its data service and the day-file reader that the selection
// dialog runs, without the dialog and its event pumping. Its baseline opens and reads each file once, converts the
// records, and works out the same crossing in one plain loop. The files are written once for each run of kqv-bench
// and read from the page cache; both count the securities selected, which must agree.
#include "bench/bare_day_file.h"
#include "bench/bench.h"
#include "bench/macd_condition.h"
#include "bench/market_select.h"
#include "bench/walk_day_files.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/stock_table.h"

#include <QTemporaryDir>

namespace {

constexpr int kSecurities = 6000;
constexpr int kBarsEach = 6000;
constexpr int kFirstDate = 20000103;

struct Market {
    explicit Market(int securities) : records(size_t(securities))
    {
        g_dataDir = directory.path();
        WalkDayFiles walk(DateOf(kFirstDate), kBarsEach);
        for (int i = 0; i < securities; ++i) {
            records[i].code = Format("%06d", i + 1);
            records[i].market = MARKET_SZ;
            records[i].prevClose = 10;
            const std::optional<QByteArray> path = walk.Write(records[i].Id());
            if (!path)
                qFatal("cannot write the day files of the market");
            paths.push_back(*path);
        }
        lastDate = walk.LastDate();
    }

    // Puts the market where the terminal looks for it.
    void Open() const
    {
        g_dataDir = g_userDir = directory.path();
        g_stockTable = std::make_unique<CStockTable>();
        g_stockTable->SetRecords(MARKET_SZ, records);
        g_tradingDate = lastDate; // the day files are complete
        InitFormulaCalculator();
    }

    QTemporaryDir directory;
    std::vector<stock_code_record> records;
    std::vector<QByteArray> paths;
    int lastDate = 0;
};

int SelectOverTheMarket(ConditionEvaluator& evaluator)
{
    int selected = 0;
    for (StockIndex stock = 0; stock < g_stockTable->GetStockCount(); ++stock)
        selected += evaluator.Selects(*g_stockTable->GetRecord(stock));
    return selected;
}

const Market& TheMarket(int securities)
{
    static const Market market(securities);
    return market;
}

// The formula's exponential averages: each starts at the first value and takes in 2 / (n + 1), rounded to a float, of
// every later one, in doubles, and is kept as a float; DIF is the difference of the kept fast and slow averages.
// MACD买入 holds where DIF comes to lie above DEA on the newest bar.
bool MacdBuysOnLastBar(std::span<const kline_bar> bars)
{
    const double fastShare = float(2 / 13.0), slowShare = float(2 / 27.0), deaShare = float(2 / 10.0);
    double fast = bars[0].close, slow = fast, dea = 0; // DEA starts at the first DIF, which is 0
    float dif = 0, lastDif = 0, kept = 0, lastKept = 0;
    for (size_t bar = 1; bar < bars.size(); ++bar) {
        lastDif = dif, lastKept = kept;
        fast = fast * (1 - fastShare) + bars[bar].close * fastShare;
        slow = slow * (1 - slowShare) + bars[bar].close * slowShare;
        dif = float(fast) - float(slow);
        dea = dea * (1 - deaShare) + dif * deaShare;
        kept = float(dea);
    }
    return lastDif <= lastKept && dif > kept;
}

// The selection and its baseline in turn, a pass over the market each.
void market_select(benchmark::State& state)
{
    const Market& market = TheMarket(int(state.range()));
    market.Open();
    ConditionEvaluator evaluator = MacdBuyEvaluator(g_calculator);
    std::vector<day_file_record> records(kBarsEach);
    std::vector<kline_bar> bars(kBarsEach);
    int selected = 0, baselineSelected = 0;
    TimeInTurn(
        state, 1,
        [&] {
            selected = SelectOverTheMarket(evaluator);
            benchmark::DoNotOptimize(selected);
        },
        [&] {
            baselineSelected = 0;
            for (const QByteArray& path : market.paths) {
                if (!ReadBareRecords(path.constData(), records))
                    return state.SkipWithError("cannot read a day file");
                ConvertBareRecords(records, bars.data());
                baselineSelected += MacdBuysOnLastBar(bars);
            }
            benchmark::DoNotOptimize(baselineSelected);
        });
    if (selected != baselineSelected)
        state.SkipWithError("the selection and its baseline select differently");
    state.counters["selected"] = selected;
}

// A pass takes most of a second: several of each, so that one slow moment of the machine weighs less.
BENCHMARK(market_select)->Arg(kSecurities)->Unit(benchmark::kMillisecond)->MinTime(3)->UseManualTime();
const RatioTarget marketTarget("market_select/6000:us", 1.5, "market_select/6000:baseline_us");

} // namespace

MarketSelectPass::MarketSelectPass()
{
    TheMarket(kSecurities).Open();
    Run();
}

std::chrono::duration<double, std::micro> MarketSelectPass::Run()
{
    ConditionEvaluator evaluator = MacdBuyEvaluator(g_calculator);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SelectOverTheMarket(evaluator));
    return std::chrono::steady_clock::now() - start;
}
