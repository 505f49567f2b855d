// Benchmarks of the code that ships. Each has a target: a ratio to a baseline measured in the same run.
//
//     BENCHMARK(grid_sort)->Arg(6000);
//     BENCHMARK(grid_sort_baseline)->Arg(6000);
//     const RatioTarget sortTarget("grid_sort/6000", 2);
//
// Where the two would otherwise run seconds apart on a machine whose speed moves meanwhile, one benchmark times both
// in turn (TimeInTurn) and the target names the baseline's counter:
//
//     BENCHMARK(market_select)->Arg(6000)->UseManualTime();
//     const RatioTarget marketTarget("market_select/6000:us", 1.5, "market_select/6000:baseline_us");
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

//
// A name may also be "name:counter", one of the benchmark's counters in place of its time.
struct RatioTarget {
    // Compares the value itself with the target: a share or a count that needs no baseline.
    static constexpr const char* kNoBaseline = "-";

    // The baseline of "name/size" is "name_baseline/size" unless another is given.
    RatioTarget(const std::string& name, double atMost, const std::string& baseline = {});
};

// Some passes of the work, then as many of its baseline, each iteration: a few milliseconds of each, so that each
// keeps its caches warm over its own passes. The counters "us" and "baseline_us" are the microseconds of one pass;
// the benchmark's time, that of the work's passes of an iteration.
void TimeInTurn(benchmark::State& state, int passes, const std::function<void()>& work,
                const std::function<void()>& baseline);
