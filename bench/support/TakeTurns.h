#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

// Side-by-side timing of a piece of work and its peers: within every iteration each runs once,
// the one to start first rotating, so that a shared machine's load slows them alike. The first
// work's time is the iteration's manual time (register the benchmark with UseManualTime); an
// empty work is skipped. Returns each work's mean milliseconds per iteration.
namespace TakeTurns {

inline double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

inline std::vector<double> MeanMilliseconds(
    benchmark::State& state, const std::vector<std::function<void()>>& work)
{
    std::vector<double> total(work.size(), 0.0);
    size_t turn = 0;
    for (auto _ : state) {
        double firstMs = 0;
        for (size_t k = 0; k < work.size(); ++k) {
            const size_t which = (turn + k) % work.size();
            if (!work[which])
                continue;
            const double ms = Milliseconds(work[which]);
            total[which] += ms;
            if (which == 0)
                firstMs = ms;
        }
        state.SetIterationTime(firstMs / 1000);
        turn = (turn + 1) % work.size();
    }
    const double n = double(state.iterations());
    for (double& ms : total)
        ms /= n;
    return total;
}

} // namespace TakeTurns
