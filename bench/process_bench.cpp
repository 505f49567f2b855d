// Whole processes: the released terminal on the practice servers with 6,000 securities a market, beside an empty
// main window started the same way. kqv-probe, preloaded into both, says from inside when the first grid (or the
// empty window) is painted, drives the charts by keys, and reads its own memory.

#include "bench/bench.h"
#include "bench/market_select.h"
#include "bench/walk_day_files.h"
#include "platform/clock.h"
#include "practice/market/market.h"
#include "terminal/core/bars/bar_files.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kSecuritiesPerMarket = 6000;
constexpr int kPagedStocks = 1000;
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kPagingTimeout = std::chrono::minutes(10);
constexpr auto kSelectTimeout = std::chrono::minutes(5);
// The terminal's quotes refresh every few seconds, so the idle window holds several refreshes.
constexpr auto kIdleSettle = std::chrono::seconds(5);
constexpr auto kIdleWindow = std::chrono::seconds(20);
constexpr double kKiBPerMiB = 1024;

long long Now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

QString BuiltFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + '/' + name;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// A terminal installation in a temporary home, named in its connect.cfg by practice servers that run meanwhile.
class PracticeHome {
public:
    static PracticeHome* Get()
    {
        static std::optional<PracticeHome> home;
        if (!home)
            home.emplace();
        return home->m_ready ? &*home : nullptr;
    }

    PracticeHome()
    {
        if (!CopyTree(BuiltFile("../installation"), Path()))
            return;
        for (const char* file : {"kqvw", "qx.so", "webpane.so"})
            if (!QFile::copy(BuiltFile(file), Path() + '/' + file))
                return;
        QFile(Path() + "/kqvw").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_servers.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_servers.start(BuiltFile("kqv-practice"),
                        {"--home", Path(), "--securities", QString::number(kSecuritiesPerMarket)});
        while (m_servers.waitForReadyRead(int(std::chrono::milliseconds(kStartTimeout).count())))
            while (m_servers.canReadLine())
                if (m_servers.readLine().trimmed() == "ready") {
                    m_ready = true;
                    return;
                }
    }

    ~PracticeHome()
    {
        m_servers.terminate();
        m_servers.waitForFinished();
    }

    QString Path() const { return m_directory.path(); }
    bool Ready() const { return m_ready; }

private:
    QTemporaryDir m_directory;
    QProcess m_servers;
    bool m_ready = false;
};

// One start of a program with the probe in it; its "probe NAME VALUE" lines are gathered as they come.
class ProbedProcess {
public:
    ProbedProcess(const QString& program, const QString& directory, const QStringList& arguments,
                  const std::map<QString, QString>& probe)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", BuiltFile("kqv-probe.so"));
        for (const auto& [name, value] : probe)
            environment.insert(name, value);
        // On a display when there is one, as a user sees them; the benchmarks themselves paint offscreen.
        if (environment.contains("DISPLAY"))
            environment.remove("QT_QPA_PLATFORM");
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(directory);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_started = Now();
        m_process.start(program, arguments);
    }

    ~ProbedProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(int(std::chrono::milliseconds(kStartTimeout).count())))
            m_process.kill();
        m_process.waitForFinished();
    }

    // The value that the probe gave for the name, once it has.
    std::optional<double> WaitFor(const std::string& name, std::chrono::milliseconds timeout = kStartTimeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!m_values.contains(name)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !m_process.waitForReadyRead(int(left.count())))
                return std::nullopt;
            while (m_process.canReadLine()) {
                const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
                if (words.size() == 3 && words[0] == "probe")
                    m_values[words[1].toStdString()] = words[2].toDouble();
            }
        }
        return m_values[name];
    }

    // From the start to the first paint.
    std::optional<double> SecondsToPaint()
    {
        const auto painted = WaitFor("painted_ns");
        return painted ? std::optional((*painted - double(m_started)) / 1e9) : std::nullopt;
    }

    // User and system time so far, in seconds, from /proc/<pid>/stat.
    double CpuSeconds() const
    {
        QFile stat(QString("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The fields after the command name, which may hold spaces, start with the state (field 3).
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        constexpr int kUserTime = 14 - 3, kSystemTime = 15 - 3;
        return (fields.value(kUserTime).toDouble() + fields.value(kSystemTime).toDouble()) /
               double(sysconf(_SC_CLK_TCK));
    }

private:
    QProcess m_process;
    long long m_started = 0;
    std::map<std::string, double> m_values;
};

std::unique_ptr<ProbedProcess> StartTerminal(const PracticeHome& home, const QString& walk = {})
{
    return std::make_unique<ProbedProcess>(
        home.Path() + "/kqvw", home.Path(), QStringList{"connect"},
        std::map<QString, QString>{{"KQV_PROBE_PAINTED", "CGridUnit"},
                                   {"KQV_PROBE_WALK", walk},
                                   {"KQV_PROBE_PAGES", QString::number(kPagedStocks)}});
}

std::unique_ptr<ProbedProcess> StartBareWindow()
{
    return std::make_unique<ProbedProcess>(BuiltFile("kqv-bare-window"), QDir::tempPath(), QStringList{},
                                           std::map<QString, QString>{{"KQV_PROBE_PAINTED", "QMainWindow"}});
}

// The first start of a new home fetches what a later start finds in its caches.
PracticeHome* CurrentHome(benchmark::State& state)
{
    static bool warm = false;
    PracticeHome* home = PracticeHome::Get();
    if (!home) {
        state.SkipWithError("the practice servers did not start");
        return nullptr;
    }
    if (!std::exchange(warm, true)) {
        auto terminal = StartTerminal(*home, "charts");
        if (!terminal->WaitFor("charts_done")) {
            state.SkipWithError("the terminal did not open its charts");
            return nullptr;
        }
    }
    return home;
}

// Keeps the mean, the least and the most of what each iteration measured.
struct Spread {
    double sum = 0, least = 1e300, most = 0;
    int count = 0;

    void Add(double value)
    {
        sum += value;
        least = std::min(least, value);
        most = std::max(most, value);
        ++count;
    }

    void Report(benchmark::State& state, const std::string& name, double scale) const
    {
        state.counters[name] = sum / count * scale;
        state.counters[name + "_least"] = least * scale;
        state.counters[name + "_most"] = most * scale;
    }
};

void process_first_grid(benchmark::State& state)
{
    PracticeHome* home = CurrentHome(state);
    if (!home)
        return;
    Spread terminal, bare;
    for (auto _ : state) {
        const auto bareSeconds = StartBareWindow()->SecondsToPaint();
        const auto terminalSeconds = StartTerminal(*home)->SecondsToPaint();
        if (!bareSeconds || !terminalSeconds)
            return state.SkipWithError("a program did not paint");
        bare.Add(*bareSeconds);
        terminal.Add(*terminalSeconds);
        state.SetIterationTime(*terminalSeconds);
    }
    terminal.Report(state, "ms", 1e3);
    bare.Report(state, "bare_ms", 1e3);
}

void process_peak_memory(benchmark::State& state)
{
    PracticeHome* home = CurrentHome(state);
    if (!home)
        return;
    Spread terminal, bare;
    for (auto _ : state) {
        const auto bareKiB = StartBareWindow()->WaitFor("started_hwm_kib");
        auto program = StartTerminal(*home, "charts");
        const auto terminalKiB = program->WaitFor("charts_hwm_kib");
        if (!bareKiB || !terminalKiB)
            return state.SkipWithError("a program did not paint");
        bare.Add(*bareKiB);
        terminal.Add(*terminalKiB);
        state.SetIterationTime(1);
    }
    terminal.Report(state, "MiB", 1 / kKiBPerMiB);
    bare.Report(state, "bare_MiB", 1 / kKiBPerMiB);
}

// The time of the walk, and what the probe saw of memory and of the loop while it paged. False once it has failed.
bool MeasurePaging(benchmark::State& state, ProbedProcess& program)
{
    const long long start = Now();
    if (!program.WaitFor("paging_done", kPagingTimeout)) {
        state.SkipWithError("the terminal did not page through the K-line chart");
        return false;
    }
    state.SetIterationTime(double(Now() - start) / 1e9);
    const auto warm = program.WaitFor("warm_rss_kib"), paged = program.WaitFor("paged_rss_kib");
    const auto hold = program.WaitFor("longest_hold_ms"), repaint = program.WaitFor("repaint_ms");
    if (!warm || !paged || !hold || !repaint) {
        state.SkipWithError("the terminal did not report its paging");
        return false;
    }
    state.counters["warm_MiB"] = *warm / kKiBPerMiB;
    state.counters["paged_MiB"] = *paged / kKiBPerMiB;
    state.counters["hold_ms"] = *hold;
    state.counters["repaint_ms"] = *repaint;
    state.counters["unpainted"] = program.WaitFor("unpainted_pages").value_or(0);
    return true;
}

void process_kline_paging(benchmark::State& state)
{
    PracticeHome* home = CurrentHome(state);
    if (!home)
        return;
    for (auto _ : state) {
        auto program = StartTerminal(*home, "paging");
        if (!MeasurePaging(state, *program))
            return;
    }
}

void process_idle_cpu(benchmark::State& state)
{
    PracticeHome* home = CurrentHome(state);
    if (!home)
        return;
    for (auto _ : state) {
        auto program = StartTerminal(*home);
        if (!program->SecondsToPaint())
            return state.SkipWithError("the terminal did not paint its grid");
        std::this_thread::sleep_for(kIdleSettle);
        const double before = program->CpuSeconds();
        std::this_thread::sleep_for(kIdleWindow);
        const double used = program->CpuSeconds() - before;
        state.SetIterationTime(used);
        state.counters["core_percent"] = used / std::chrono::duration<double>(kIdleWindow).count() * 100;
    }
}

// Offline a chart reads the whole day file of each security that it shows. Every Shanghai share gets the same file
// of so many day bars (linked, so that the page cache holds one), for as long as the benchmark runs.
class LongDayFiles {
public:
    static constexpr int kNewestDate = 20241231;

    LongDayFiles(const PracticeHome& home, int bars) : m_folder(home.Path() + "/zezevi/sh/lday")
    {
        std::vector<day_file_record> records(static_cast<size_t>(bars));
        QDate date = QDate::fromString(QString::number(kNewestDate), "yyyyMMdd").addDays(-(bars / 5 * 7 + 7));
        for (size_t i = 0; i < records.size(); ++i, date = date.addDays(date.dayOfWeek() == Qt::Friday ? 3 : 1)) {
            // A slow wave with some noise, in hundredths of a yuan.
            const auto close = uint32_t(1000 + 400 * std::sin(double(i) / 40) + double(i * 7919 % 61));
            records[i] = {.date = date.year() * 10000 + date.month() * 100 + date.day(),
                          .open = close,
                          .high = close + 12,
                          .low = close - 12,
                          .close = close,
                          .amount = float(close) * 1e5F,
                          .volume = 100000 + uint32_t(i % 977) * 100};
        }
        QFile file(m_files.filePath("long.day"));
        const auto size = qint64(records.size() * sizeof(day_file_record));
        if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(records.data()), size) != size)
            return;
        file.close();
        for (int code = kFirstShanghaiShare; code <= kLastShanghaiShare; ++code)
            if (!QFile::link(file.fileName(), QString("%1/sh%2.day").arg(m_folder).arg(code)))
                return;
        m_ready = true;
    }

    ~LongDayFiles()
    {
        for (int code = kFirstShanghaiShare; code <= kLastShanghaiShare; ++code)
            QFile::remove(QString("%1/sh%2.day").arg(m_folder).arg(code));
    }

    bool IsReady() const { return m_ready; }

private:
    static constexpr int kFirstShanghaiShare = 600000;
    static constexpr int kLastShanghaiShare = 609999;

    QTemporaryDir m_files;
    QString m_folder;
    bool m_ready = false;
};

// As process_kline_paging, offline, where each page reads the next security's whole day file of so many bars.
void process_kline_paging_offline(benchmark::State& state)
{
    PracticeHome* home = CurrentHome(state);
    if (!home)
        return;
    const LongDayFiles files(*home, int(state.range(0)));
    if (!files.IsReady())
        return state.SkipWithError("the day files could not be written");
    for (auto _ : state) {
        ProbedProcess program(home->Path() + "/kqvw", home->Path(), {},
                              {{"KQV_PROBE_PAINTED", "CGridUnit"},
                               {"KQV_PROBE_OFFLINE", "1"},
                               {"KQV_PROBE_WALK", "paging"},
                               {"KQV_PROBE_PAGES", QString::number(kPagedStocks)}});
        if (!MeasurePaging(state, program))
            return;
    }
}

// A home of its own, with a day file of the code benchmark's size for every A share and for the composite index, which
// the selection looks at to see whether the local data are complete. The files end on the last weekday up to today.
struct MarketHome {
    static MarketHome* Get()
    {
        static MarketHome home;
        return home.written && home.home.Ready() ? &home : nullptr;
    }

    MarketHome()
    {
        constexpr int kBarsEach = 6000;
        const practice::Market market({kSecuritiesPerMarket});
        WalkDayFiles walk = WalkDayFiles::Until(Clock::Now().date(), kBarsEach);
        const QString dataDir = std::exchange(g_dataDir, home.Path() + "/zezevi/");
        written = walk.Write(CompositeIndex()).has_value();
        for (const practice::Security& security : market.Securities())
            if (security.kind == practice::Kind::AShare && written) {
                written = walk.Write({security.market, security.code}).has_value();
                ++files;
            }
        g_dataDir = dataDir;
        // The first start of the home fetches, while the selection runs, what later starts find in their caches.
        if (written && home.Ready())
            StartTerminal(home, "select")->WaitFor("select_done", kSelectTimeout);
    }

    PracticeHome home;
    int files = 0;
    bool written = false;
};

// 条件选股 in the running terminal: MACD买入 on 日线 over all A shares, from 执行选股 to "选股完毕. ". A run takes
// at most as many securities as a sector holds (6,000). Its figure for 6,000 securities is set against
// market_select/6000's own work, the same selection without the dialog (and so without 精确复权, which the dialog
// starts with; the run with it is reported beside), a pass of which follows each run of the terminal.
void process_market_select(benchmark::State& state)
{
    MarketHome* market = MarketHome::Get();
    if (!market)
        return state.SkipWithError("the practice servers did not start, or the day files could not be written");
    MarketSelectPass codePass;
    Spread run, adjusted, code;
    for (auto _ : state) {
        auto program = StartTerminal(market->home, "select");
        if (!program->WaitFor("select_done", kSelectTimeout))
            return state.SkipWithError("the terminal did not run its selection");
        const double ms = *program->WaitFor("select_ms");
        run.Add(ms);
        adjusted.Add(*program->WaitFor("select_adjusted_ms"));
        state.SetIterationTime(ms / 1e3);
        state.counters["securities"] = *program->WaitFor("select_stocks");
        state.counters["selected"] = *program->WaitFor("select_selected");
        state.counters["hold_ms"] = *program->WaitFor("select_hold_ms");
        state.counters["adjusted_selected"] = *program->WaitFor("select_adjusted_selected");
        state.counters["adjusted_hold_ms"] = *program->WaitFor("select_adjusted_hold_ms");
        program.reset();
        code.Add(codePass.Run().count());
    }
    run.Report(state, "ms", 1);
    code.Report(state, "code_us", 1);
    adjusted.Report(state, "adjusted_ms", 1);
    state.counters["day_files"] = market->files;
    // In the code benchmark's unit, microseconds, for as many securities as it selects over.
    constexpr double kCodeBenchmarkSecurities = 6000;
    state.counters["us_for_6000"] =
        state.counters["ms"] * 1e3 * kCodeBenchmarkSecurities / state.counters["securities"];
}

} // namespace

BENCHMARK(process_first_grid)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(process_peak_memory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(process_kline_paging)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(process_idle_cpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

const RatioTarget firstGridTarget("process_first_grid:ms", 3, "process_first_grid:bare_ms");
const RatioTarget peakMemoryTarget("process_peak_memory:MiB", 2, "process_peak_memory:bare_MiB");
// Flat: what 900 more securities add after the first hundred.
const RatioTarget pagingMemoryTarget("process_kline_paging:paged_MiB", 1.1, "process_kline_paging:warm_MiB");
const RatioTarget pagingHoldTarget("process_kline_paging:hold_ms", 3, "process_kline_paging:repaint_ms");
BENCHMARK(process_market_select)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
const RatioTarget marketSelectTarget("process_market_select:us_for_6000", 1.5, "process_market_select:code_us");
const RatioTarget idleTarget("process_idle_cpu:core_percent", 2, RatioTarget::kNoBaseline);

// The chart of 50,000 bars pages as the one of 2,000 does: memory as flat, and the loop held as briefly.
BENCHMARK(process_kline_paging_offline)
    ->Arg(2000)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
const RatioTarget shortPagingMemoryTarget("process_kline_paging_offline/2000:paged_MiB", 1.1,
                                          "process_kline_paging_offline/2000:warm_MiB");
const RatioTarget shortPagingHoldTarget("process_kline_paging_offline/2000:hold_ms", 3,
                                        "process_kline_paging_offline/2000:repaint_ms");
const RatioTarget longPagingMemoryTarget("process_kline_paging_offline/50000:paged_MiB", 1.1,
                                         "process_kline_paging_offline/50000:warm_MiB");
const RatioTarget longPagingHoldTarget("process_kline_paging_offline/50000:hold_ms", 3,
                                       "process_kline_paging_offline/50000:repaint_ms");
