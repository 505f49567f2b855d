// Reading and writing a day file.
#include "bench/bare_day_file.h"
#include "bench/bench.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/directories.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct DayFile {
    explicit DayFile(int count) : records(count)
    {
        g_dataDir = directory.path();
        security.market = MARKET_SH;
        security.code = "600000";
        for (uint32_t day = 0; day < records.size(); ++day) {
            const uint32_t price = 1000 + day % 97;
            records[day] = {
                DateNumber(QDate(2005, 1, 1).addDays(day)), price, price + 20, price - 20, price + 5, 1e7, day};
        }
        MergeDayFile(security.Id(), records);
        path = QFile::encodeName(BarFilePath(security.Id(), BarFile::Day));
    }

    // The bare work: no look-up of the path, and the size is known.
    bool Read(std::span<day_file_record> into) const { return ReadBareRecords(path.constData(), into); }

    QTemporaryDir directory;
    stock_code_record security{};
    std::vector<day_file_record> records;
    QByteArray path;
};

void bars_read(benchmark::State& state)
{
    const DayFile file(int(state.range()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBarFile(&file.security, KLINE_PERIOD::Day));
}

void bars_read_baseline(benchmark::State& state)
{
    DayFile file(int(state.range()));
    std::vector<kline_bar> bars(file.records.size());
    for (auto _ : state) {
        file.Read(file.records);
        ConvertBareRecords(file.records, bars.data());
        benchmark::DoNotOptimize(bars.data());
        benchmark::ClobberMemory();
    }
}

// The first round adds the day; the later ones replace it, which is the same work.
void day_merge(benchmark::State& state)
{
    const DayFile file(int(state.range()));
    const day_file_record newDay{20240612, 1000, 1020, 980, 1005};
    for (auto _ : state)
        benchmark::DoNotOptimize(MergeDayFile(file.security.Id(), {&newDay, 1}));
}

void day_merge_baseline(benchmark::State& state)
{
    const DayFile file(int(state.range()));
    const QByteArray temporary = file.path + ".new";
    std::vector<day_file_record> records(file.records.size() + 1);
    const QByteArrayView bytes = BytesOfRecords(records);
    for (auto _ : state) {
        file.Read(std::span(records).first(file.records.size()));
        const int out = open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(write(out, bytes.data(), bytes.size()));
        fdatasync(out);
        close(out);
        rename(temporary.constData(), file.path.constData());
    }
}

BENCHMARK(bars_read)->Arg(5000);
BENCHMARK(bars_read_baseline)->Arg(5000);
const RatioTarget readTarget("bars_read/5000", 3);

BENCHMARK(day_merge)->Arg(5000);
BENCHMARK(day_merge_baseline)->Arg(5000);
const RatioTarget mergeTarget("day_merge/5000", 2);

} // namespace
