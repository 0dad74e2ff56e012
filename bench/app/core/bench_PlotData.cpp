// Plot channel and ring costs on the model thread's path: ns per AddData and per ring
// operation, and the allocations per AddData call (must be 0 once the channel exists).
#include "AllocationCounter.h"
#include "app/core/PlotData.h"

#include <benchmark/benchmark.h>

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
    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        v = v > 1.0f ? -1.0f : v + 0.01f;
        ch.AddData(t += 1000, &v);
    }
    const uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_call"]
        = benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_PlotDataAddData)
    ->ArgsProduct({ { 1000, 10000, 1000000 }, { 0, 1 } })
    ->ArgNames({ "points", "sync" });

void BM_RingAppend(benchmark::State& state)
{
    CirArrayF ring;
    ring.SetSize(10000);
    float v = 0.0f;
    for (auto _ : state) {
        ring.Append(v);
        v += 1.0f;
    }
}
BENCHMARK(BM_RingAppend);

void BM_RingReadAll(benchmark::State& state)
{
    CirArrayF ring;
    ring.SetSize(uint64_t(state.range(0)));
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
    for (uint64_t i = 0; i < n + n / 3; ++i)
        ring.Append(i * 1000);
    uint64_t key = 0;
    uint64_t index = 0;
    const uint64_t first = ring.GetFirst();
    const uint64_t span = ring.GetLast() - first;
    for (auto _ : state) {
        key = (key + 7919 * 1000) % span;
        benchmark::DoNotOptimize(ring.Search(first + key, index));
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_RingSearch)->Arg(10000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
