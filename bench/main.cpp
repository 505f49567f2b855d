// kqv-bench: runs the benchmarks in a temporary directory, then prints each ratio against its target.

#include "bench/bench.h"
#include "libs/skin/look.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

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
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_microseconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations) * 1e6;
    }

    void Finalize() override
    {
        std::printf("\n%-28s %12s %12s %8s %8s\n", "Benchmark", "Time (us)", "Baseline", "Ratio", "Target");
        for (const auto& [name, baseline, atMost] : Targets()) {
            if (!m_microseconds.contains(name) || !m_microseconds.contains(baseline))
                continue;
            const double ratio = m_microseconds[name] / m_microseconds[baseline];
            std::printf("%-28s %12.2f %12.2f %8.2f %8.2f  %s\n", name.c_str(), m_microseconds[name],
                        m_microseconds[baseline], ratio, atMost, ratio <= atMost ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_microseconds;
};

} // namespace

RatioTarget::RatioTarget(const std::string& name, double atMost, const std::string& baseline)
{
    const size_t size = std::min(name.find('/'), name.size());
    Targets().push_back({name, baseline.empty() ? std::string(name).insert(size, "_baseline") : baseline, atMost});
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
