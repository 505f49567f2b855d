// Benchmarks of the code that ships. Each has a target: a ratio to a baseline measured in the same run.
//
//     BENCHMARK(grid_sort)->Arg(6000);
//     BENCHMARK(grid_sort_baseline)->Arg(6000);
//     const RatioTarget sortTarget("grid_sort/6000", 2);
#pragma once

#include <benchmark/benchmark.h>

#include <string>

//
// A name may also be "name:counter", one of the benchmark's counters in place of its time.
struct RatioTarget {
    // Compares the value itself with the target: a share or a count that needs no baseline.
    static constexpr const char* kNoBaseline = "-";

    // The baseline of "name/size" is "name_baseline/size" unless another is given.
    RatioTarget(const std::string& name, double atMost, const std::string& baseline = {});
};
