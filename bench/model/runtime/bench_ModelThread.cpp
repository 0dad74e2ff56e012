// The blank model on the real model thread. Each case runs in a child process of its own, as
// the model runtime drives one model per process: unpaced steps per second; at real-time
// factor 1 over 10 s the lateness of each step start against model time and the drift; and
// how long Sim_Run, Sim_Pause and Sim_Stop spin on the GUI thread. Run it with
// QORV_RT_PRIORITY unset (and real-time rights) to measure at SCHED_FIFO priority 50.
#include "ModelBridgeHarness.h"
#include "model/runtime/SimRunRecords.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <dlfcn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kValues = 16;
using Results = std::array<double, kValues>;

// Runs `work` in a child process and returns what it wrote; all zero when the child failed.
template <typename Work> Results InChild(Work work)
{
    int fds[2];
    Results results {};
    if (pipe(fds) != 0)
        return results;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Results out = work();
        const ssize_t written = write(fds[1], out.data(), sizeof out);
        _exit(written == ssize_t(sizeof out) ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = 0;
    while (got < ssize_t(sizeof results)) {
        const ssize_t n = read(
            fds[0], reinterpret_cast<char*>(results.data()) + got, sizeof results - size_t(got));
        if (n <= 0)
            break;
        got += n;
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != ssize_t(sizeof results))
        results.fill(0.0);
    return results;
}

ModelBridgeHarness& StartBlankModel(double factor)
{
    static ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    harness.RegisterCallbacks(RTLD_DEFAULT);
    SIM_PANEL_PARAM para;
    para.real_time_factor = factor;
    harness.Initialize(para, nullptr, nullptr, nullptr);
    return harness;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    return values[index];
}

void BM_BlankModel_UnpacedStepsPerSecond(benchmark::State& state)
{
    Results r {};
    for (auto _ : state) {
        r = InChild([] {
            StartBlankModel(0.0);
            const Clock::time_point start = Clock::now();
            Sim_Run();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            Sim_Pause();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            Results out {};
            out[0] = double(g_run_para.model_time.load() / 100) / seconds;
            Sim_Exit();
            return out;
        });
    }
    state.counters["steps_per_s"] = r[0];
}
BENCHMARK(BM_BlankModel_UnpacedStepsPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

// Step start instants of a paced run, taken in the step-start hook (no allocation per step).
constexpr size_t kMaxSteps = 12000;
std::array<int64_t, kMaxSteps> g_stepStarts;
std::atomic<size_t> g_stepCount { 0 };

void RecordStepStart()
{
    const size_t index = g_stepCount.load(std::memory_order_relaxed);
    if (index < kMaxSteps) {
        g_stepStarts[index] = Clock::now().time_since_epoch().count();
        g_stepCount.store(index + 1, std::memory_order_release);
    }
}

void BM_BlankModel_Factor1Lateness(benchmark::State& state)
{
    Results r {};
    for (auto _ : state) {
        r = InChild([] {
            ModelBridgeHarness& harness = StartBlankModel(1.0);
            harness.m_stepStartAction = &RecordStepStart;
            Sim_Run();
            std::this_thread::sleep_for(std::chrono::seconds(10));
            Sim_Pause();
            const size_t steps = g_stepCount.load(std::memory_order_acquire);
            // Step k starts at model time k ms; lateness is how far real time is behind that,
            // counted from the first step's start.
            std::vector<double> lateness;
            lateness.reserve(steps);
            for (size_t k = 0; k < steps; ++k)
                lateness.push_back(double(g_stepStarts[k] - g_stepStarts[0]) - double(k) * 1e6);
            Results out {};
            out[0] = Percentile(lateness, 0.50);
            out[1] = Percentile(lateness, 0.99);
            out[2] = Percentile(lateness, 0.999);
            out[3] = lateness.empty() ? 0.0 : *std::max_element(lateness.begin(), lateness.end());
            out[4] = lateness.empty() ? 0.0 : lateness.back();
            out[5] = double(steps);
            Sim_Exit();
            return out;
        });
    }
    state.counters["late_p50_us"] = r[0] / 1000.0;
    state.counters["late_p99_us"] = r[1] / 1000.0;
    state.counters["late_p999_us"] = r[2] / 1000.0;
    state.counters["late_max_us"] = r[3] / 1000.0;
    state.counters["drift_at_end_us"] = r[4] / 1000.0;
    state.counters["drift_ppm"] = r[5] > 1 ? r[4] / ((r[5] - 1) * 1e6) * 1e6 : 0.0;
    state.counters["steps"] = r[5];
}
BENCHMARK(BM_BlankModel_Factor1Lateness)->Iterations(1)->Unit(benchmark::kSecond);

void BM_GuiSide_RunPauseStopLatency(benchmark::State& state)
{
    Results r {};
    for (auto _ : state) {
        r = InChild([] {
            ModelBridgeHarness& harness = StartBlankModel(1.0);
            constexpr int kCycles = 300;
            std::vector<double> runFromStopped, pause, runFromPaused, stop;
            const auto timed = [](void (*call)(), std::vector<double>& into) {
                const Clock::time_point start = Clock::now();
                call();
                into.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            };
            for (int i = 0; i < kCycles; ++i) {
                harness.ResetRunClock();
                timed(&Sim_Run, runFromStopped);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                timed(&Sim_Pause, pause);
                timed(&Sim_Run, runFromPaused);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                timed(&Sim_Stop, stop);
            }
            Sim_Exit();
            Results out {};
            int slot = 0;
            for (const auto* series : { &runFromStopped, &pause, &runFromPaused, &stop }) {
                out[slot++] = Percentile(*series, 0.50);
                out[slot++] = Percentile(*series, 0.99);
                out[slot++] = Percentile(*series, 1.0);
            }
            return out;
        });
    }
    const char* names[] = { "run_from_stopped", "pause", "run_from_paused", "stop" };
    for (int i = 0; i < 4; ++i) {
        state.counters[std::string(names[i]) + "_p50_us"] = r[3 * i];
        state.counters[std::string(names[i]) + "_p99_us"] = r[3 * i + 1];
        state.counters[std::string(names[i]) + "_max_us"] = r[3 * i + 2];
    }
}
BENCHMARK(BM_GuiSide_RunPauseStopLatency)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
