#pragma once

#include <algorithm>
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

// One side of a median comparison: `prepare` runs untimed right before each timed `work`.
struct Side
{
    std::function<void()> prepare;
    std::function<void()> work;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2)
        return upper;
    return (upper + *std::max_element(values.begin(), values.begin() + long(middle))) / 2;
}

// As MeanMilliseconds, with an untimed preparation per side and turn, and each side's median
// milliseconds per iteration as the result.
inline std::vector<double> MedianMilliseconds(
    benchmark::State& state, const std::vector<Side>& sides)
{
    std::vector<std::vector<double>> times(sides.size());
    size_t turn = 0;
    for (auto _ : state) {
        double firstMs = 0;
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t which = (turn + k) % sides.size();
            if (!sides[which].work)
                continue;
            if (sides[which].prepare)
                sides[which].prepare();
            const double ms = Milliseconds(sides[which].work);
            times[which].push_back(ms);
            if (which == 0)
                firstMs = ms;
        }
        state.SetIterationTime(firstMs / 1000);
        turn = (turn + 1) % sides.size();
    }
    std::vector<double> medians;
    for (const std::vector<double>& side : times)
        medians.push_back(Median(side));
    return medians;
}

} // namespace TakeTurns
