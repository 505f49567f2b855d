// kqv-bench: runs the benchmarks in a temporary directory, then prints each ratio against its target.

#include "bench/bench.h"
#include "libs/skin/look.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Target {
    std::string name;
    std::string baseline;
    double atMost;
};

std::vector<Target>& Targets()
{
    static std::vector<Target> targets;
    return targets;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // Without the suffixes of a fixed count of iterations or a manual time.
                const std::string& args = run.run_name.args;
                const std::string name = run.run_name.function_name + (args.empty() ? "" : '/' + args);
                m_values[name] = run.real_accumulated_time / double(run.iterations) * 1e6;
                for (const auto& [counter, value] : run.counters)
                    m_values[std::string(name).append(":").append(counter)] = value.value;
            }
    }

    void Finalize() override
    {
        std::printf("\n%-46s %12s %12s %8s %8s\n", "Benchmark", "Value", "Baseline", "Ratio", "Target");
        for (const auto& [name, baseline, atMost] : Targets()) {
            const bool absolute = baseline == RatioTarget::kNoBaseline;
            if (!m_values.contains(name) || (!absolute && !m_values.contains(baseline)))
                continue;
            const double base = absolute ? 1 : m_values[baseline];
            const double ratio = m_values[name] / base;
            char baseText[24] = "-";
            if (!absolute)
                std::snprintf(baseText, sizeof baseText, "%.2f", base);
            std::printf("%-46s %12.2f %12s %8.2f %8.2f  %s\n", name.c_str(), m_values[name], baseText, ratio, atMost,
                        ratio <= atMost ? "met" : "MISSED");
        }
    }

private:
    // Microseconds of each benchmark, and "name:counter" for its counters.
    std::map<std::string, double> m_values;
};

} // namespace

RatioTarget::RatioTarget(const std::string& name, double atMost, const std::string& baseline)
{
    const size_t size = std::min(name.find('/'), name.size());
    Targets().push_back({name, baseline.empty() ? std::string(name).insert(size, "_baseline") : baseline, atMost});
}

void TimeInTurn(benchmark::State& state, int passes, const std::function<void()>& work,
                const std::function<void()>& baseline)
{
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::micro> workTime{}, baselineTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int pass = 0; pass < passes; ++pass)
            work();
        const auto workEnd = Clock::now();
        for (int pass = 0; pass < passes; ++pass)
            baseline();
        workTime += workEnd - start;
        baselineTime += Clock::now() - workEnd;
        state.SetIterationTime(std::chrono::duration<double>(workEnd - start).count());
    }
    const double count = double(state.iterations()) * passes;
    if (count > 0) {
        state.counters["us"] = workTime.count() / count;
        state.counters["baseline_us"] = baselineTime.count() / count;
    }
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const QTemporaryDir directory;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(directory.path()));
    const QApplication application(argc, argv);
    ApplyApplicationLook();
    QDir::setCurrent(directory.path());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
