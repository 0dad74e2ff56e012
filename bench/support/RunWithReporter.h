#pragma once

#include <benchmark/benchmark.h>

// The main of a benchmark program whose reporter prints a table of ratios after the console
// output: parses the command line, runs the selected benchmarks through a fresh `Reporter`.
template <typename Reporter> int RunWithReporter(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
