// Plot channel and ring costs on the model thread's path: ns per AddData and per ring
// operation, and the allocations per AddData call (must be 0 once the channel exists).
#include "AllocationCounter.h"
#include "app/core/PlotData.h"
#include "bench/support/RunWithReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

SIM_PANEL_PARAM Para(uint64_t points)
{
    SIM_PANEL_PARAM p;
    p.plot_points = points;
    return p;
}

void BM_PlotDataAddData(benchmark::State& state)
{
    PlotData ch(Para(uint64_t(state.range(0))), 1);
    ch.Initialize(1, "", "", "c", "", 3, 0, 0);
    ch.m_zcdSync = uint8_t(state.range(1));
    float v = 0.0f;
    uint64_t t = 0;
    // Read after construction and Initialize, so their allocations stay out of the count. One made
    // by an early AddData call is still counted, spread over the iterations.
    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        // A sawtooth: v climbs by 0.01 until it passes 1, then drops to -1. The bare append below
        // generates its values the same way, so this cost is in both figures.
        v = v > 1.0f ? -1.0f : v + 0.01f;
        ch.AddData(t += 1000, &v);
    }
    // Taken before the counter below is stored, since adding an entry to the counter map may
    // itself allocate.
    const uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_call"]
        = benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_PlotDataAddData)
    ->ArgsProduct({ { 1000, 10000, 1000000 }, { 0, 1 } })
    ->ArgNames({ "points", "sync" });

// The floor AddData is set beside: a time and a value appended to two plain arrays that wrap,
// nothing else (no busy flag, no decoding, no limits).
void BM_BareRingAppend(benchmark::State& state)
{
    const size_t capacity = size_t(state.range(0));
    std::vector<uint64_t> times(capacity);
    std::vector<float> values(capacity);
    size_t write = 0;
    float v = 0.0f;
    uint64_t t = 0;
    for (auto _ : state) {
        v = v > 1.0f ? -1.0f : v + 0.01f;
        // The time is advanced first and then stored, so the first entry is 1000, the same first
        // time AddData gets.
        times[write] = t += 1000;
        values[write] = v;
        write = write + 1 == capacity ? 0 : write + 1;
        benchmark::ClobberMemory();
    }
}
// Sizes and argument name must match those of the AddData cases: RatioReporter finds the partner
// by its name, such as BM_BareRingAppend/points:1000.
BENCHMARK(BM_BareRingAppend)->Arg(1000)->Arg(10000)->Arg(1000000)->ArgName("points");

void BM_RingAppend(benchmark::State& state)
{
    CirArrayF ring;
    ring.SetSize(10000);
    float v = 0.0f;
    for (auto _ : state) {
        ring.Append(v);
        // From 16777216 on, adding 1 no longer changes a float. The appended value then stays
        // constant, which does not matter here.
        v += 1.0f;
    }
}
BENCHMARK(BM_RingAppend);

void BM_RingReadAll(benchmark::State& state)
{
    CirArrayF ring;
    ring.SetSize(uint64_t(state.range(0)));
    // Half as many appends again as the ring's size, 15000 for 10000, so that the reads cover a
    // ring that has wrapped.
    for (int64_t i = 0; i < state.range(0) * 3 / 2; ++i)
        ring.Append(float(i));
    for (auto _ : state) {
        float sum = 0.0f;
        const uint64_t n = ring.GetCount();
        for (uint64_t k = 0; k < n; ++k)
            sum += ring.GetAt(k);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RingReadAll)->Arg(10000)->Arg(1000000);

void BM_RingSearch(benchmark::State& state)
{
    CirArrayI ring;
    const uint64_t n = uint64_t(state.range(0));
    ring.SetSize(n);
    // For n = 10000 this appends 13333 ascending values, 0 to 13332000. With the newest 10000
    // held, first is 3333000 and span 9999000.
    for (uint64_t i = 0; i < n + n / 3; ++i)
        ring.Append(i * 1000);
    uint64_t key = 0;
    uint64_t index = 0;
    const uint64_t first = ring.GetFirst();
    const uint64_t span = ring.GetLast() - first;
    for (auto _ : state) {
        // Steps through the span in large jumps, so successive searches land far apart: 7919000,
        // then 15838000 % 9999000 = 5839000. Keys remain multiples of 1000, like the stored
        // values.
        key = (key + 7919 * 1000) % span;
        benchmark::DoNotOptimize(ring.Search(first + key, index));
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_RingSearch)->Arg(10000)->Arg(1000000);

// Prints, after the usual table, each AddData case in ns per call beside the bare ring append
// of the same size and the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_ns[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    // The ratios wait until all runs are in, because the AddData cases run before their bare
    // partners.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nAddData ns per call beside a bare ring append of the same size\n");
        for (const auto& [name, ns] : m_ns) {
            if (name.rfind("BM_PlotDataAddData/", 0) != 0)
                continue;
            // Skips the 7 characters of "points:" and reads up to the next slash:
            // BM_PlotDataAddData/points:1000/sync:0 gives "1000".
            const size_t at = name.find("points:") + 7;
            const std::string points = name.substr(at, name.find('/', at) - at);
            const auto bare = m_ns.find("BM_BareRingAppend/points:" + points);
            // If a filter left the bare case out, floor is 0 and the ratio prints as 0 instead of
            // dividing by zero.
            const double floor = bare == m_ns.end() ? 0.0 : bare->second;
            std::printf("%-40s %8.2f ns   bare %6.2f ns   ratio %5.2f\n", name.c_str(), ns, floor,
                floor > 0 ? ns / floor : 0.0);
        }
    }

private:
    std::map<std::string, double> m_ns;
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithReporter<RatioReporter>(argc, argv);
}
