// The blank model on the real model thread. Each case runs in a child process of its own, as
// the model runtime drives one model per process: unpaced steps per second beside a bare loop
// of the same shape (same hooks, same process, same run); the model thread's share of a core
// while stopped and paused; at real-time factor 1 over 5 s the lateness of each step start
// against model time, the drift and the model thread's share of a core, with and without the
// model thread pinned to a CPU of its own; and how long Sim_Run, Sim_Pause and Sim_Stop take on
// the GUI thread. The last three run the runtime's resting waits and the pure spin
// (QORV_MODEL_SPIN=1) in turns, the side that starts alternating, and report medians; a table
// of the goals follows the run. Run it with QORV_RT_PRIORITY unset (and real-time rights) to
// measure at SCHED_FIFO priority 50.
#include "ModelBridgeHarness.h"
#include "bench/support/GoalTable.h"
#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SimRunRecords.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <string>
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

// The hooks the model thread calls on every step. "plain" counts in plain words, so the figure
// is the runtime's own cost; "app" does what the application's bridge does: look at the main
// window's global and ask it for its I/O sync mode.
uint64_t g_stepStarts = 0;
uint64_t g_stepEnds = 0;
uint64_t g_plotSteps = 0;

void PlainStepStart()
{
    ++g_stepStarts;
}
void PlainStepEnd()
{
    ++g_stepEnds;
}
void PlainPlotStep()
{
    ++g_plotSteps;
}

// Stands in for the main window as the bridge's hooks see it.
struct AppLikeWindow
{
    int m_ioSyncMode = 0;
    void WaitForBoardNodes() { }
    __attribute__((noinline)) void StepStart() { }
    __attribute__((noinline)) void StepEnd()
    {
        if (m_ioSyncMode == 2)
            WaitForBoardNodes();
    }
    __attribute__((noinline)) void PlotStep()
    {
        if (m_ioSyncMode == 3)
            WaitForBoardNodes();
    }
};
AppLikeWindow g_appWindowObject;
AppLikeWindow* volatile g_appWindow = &g_appWindowObject;

void AppStepStart()
{
    if (AppLikeWindow* window = g_appWindow)
        window->StepStart();
}
void AppStepEnd()
{
    if (AppLikeWindow* window = g_appWindow)
        window->StepEnd();
}
void AppPlotStep()
{
    if (AppLikeWindow* window = g_appWindow)
        window->PlotStep();
}

struct StepHooks
{
    SimHookFunc start;
    SimHookFunc end;
    SimHookFunc plot;
};
const StepHooks kPlainHooks { &PlainStepStart, &PlainStepEnd, &PlainPlotStep };
const StepHooks kAppHooks { &AppStepStart, &AppStepEnd, &AppPlotStep };

void InstallHooks(const StepHooks& hooks)
{
    Sim_SetTimeStepStartFuncCallBack(hooks.start);
    Sim_SetTimeStepEndFuncCallBack(hooks.end);
    Sim_SetPlotStepFuncCallBack(hooks.plot);
}

// The peer: the model loop's shape with nothing of the runtime around it. It reads the command
// word and the stop byte each pass, calls the same three hooks through pointers the compiler
// cannot see through, plots every 100 units and counts model time in a plain word.
struct BareLoop
{
    std::atomic<int32_t> command { 1 };
    std::atomic<uint8_t> stop { 0 };
    uint64_t modelTime = 0;
    uint64_t plotAccum = 101;

    __attribute__((noinline)) void Run(const StepHooks& hooks)
    {
        SimHookFunc volatile start = hooks.start;
        SimHookFunc volatile end = hooks.end;
        SimHookFunc volatile plot = hooks.plot;
        while (stop.load(std::memory_order_acquire) == 0) {
            if (command.load(std::memory_order_acquire) == 3)
                break;
            start();
            end();
            if (plotAccum >= 100) {
                plot();
                plotAccum = 0;
            }
            modelTime += 100;
            plotAccum += 100;
        }
    }
};

// The highest CPU this process may run on, -1 when it has only one.
int SpareCpu()
{
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) != 0 || CPU_COUNT(&mask) < 2)
        return -1;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &mask))
            return cpu;
    return -1;
}

double BareLoopStepsPerSecond(const StepHooks& hooks, std::chrono::seconds span, int cpu)
{
    BareLoop loop;
    const Clock::time_point start = Clock::now();
    std::thread runner([&] {
        if (cpu >= 0) {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            CPU_SET(cpu, &mask);
            pthread_setaffinity_np(pthread_self(), sizeof mask, &mask);
        }
        loop.Run(hooks);
    });
    std::this_thread::sleep_for(span);
    loop.command.store(3, std::memory_order_release);
    runner.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return double(loop.modelTime / 100) / seconds;
}

// Arg 0: the hooks (0 plain counters, 1 app-like). The model thread and the bare loop run on
// the same CPU (the model thread through the pacing setting), so that both meet the same
// neighbours on a shared machine.
void BM_BlankModel_UnpacedStepsPerSecond(benchmark::State& state)
{
    const StepHooks& hooks = state.range(0) == 0 ? kPlainHooks : kAppHooks;
    const int cpu = SpareCpu();
    Results r {};
    for (auto _ : state) {
        r = InChild([&hooks, cpu] {
            if (cpu >= 0)
                setenv("QORV_MODEL_CPU", std::to_string(cpu).c_str(), 1);
            StartBlankModel(0.0);
            InstallHooks(hooks);
            const Clock::time_point start = Clock::now();
            Sim_Run();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            Sim_Pause();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            Results out {};
            out[0] = double(g_run_para.model_time.load() / 100) / seconds;
            Sim_Exit();
            out[1] = BareLoopStepsPerSecond(hooks, std::chrono::seconds(2), cpu);
            return out;
        });
    }
    state.SetLabel(state.range(0) == 0 ? "plain-counter hooks" : "app-like hooks");
    state.counters["steps_per_s"] = r[0];
    state.counters["bare_loop_steps_per_s"] = r[1];
    state.counters["ratio"] = r[1] > 0 ? r[0] / r[1] : 0.0;
}
BENCHMARK(BM_BlankModel_UnpacedStepsPerSecond)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("app_hooks")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Step start instants of a paced run, taken in the step-start hook (no allocation per step),
// and the model thread's CPU clock, taken there at the first step.
constexpr size_t kMaxSteps = 12000;
std::array<int64_t, kMaxSteps> g_stepStartInstants;
size_t g_stepCount = 0;
clockid_t g_modelClock {};
std::atomic<bool> g_modelClockTaken { false };

void RecordStepStart()
{
    if (g_stepCount == 0) {
        pthread_getcpuclockid(pthread_self(), &g_modelClock);
        g_modelClockTaken.store(true, std::memory_order_release);
    }
    if (g_stepCount < kMaxSteps)
        g_stepStartInstants[g_stepCount++] = Clock::now().time_since_epoch().count();
}

double ModelThreadCpuSeconds()
{
    timespec used {};
    clock_gettime(g_modelClock, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

// The model thread's share of a core over `span` of wall time.
double ModelThreadCoresOver(std::chrono::milliseconds span)
{
    const double before = ModelThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(span);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return (ModelThreadCpuSeconds() - before) / wall;
}

double Median(std::vector<double> values)
{
    return Percentile(std::move(values), 0.5);
}

// The waits of the two sides compared: the runtime's rest (the default) and the pure spin that
// the setting keeps (QORV_MODEL_SPIN=1, read by the model thread and CThread in the child).
const char* const kWaitNames[] = { "rest", "spin" };

void ChooseWaits(int side)
{
    setenv("QORV_MODEL_SPIN", side == 1 ? "1" : "0", 1);
}

// Runs `turns` turns of both sides, the side that starts alternating, and returns each side's
// results per turn.
template <typename Work> std::array<std::vector<Results>, 2> InTurns(int turns, Work work)
{
    std::array<std::vector<Results>, 2> bySide;
    for (int turn = 0; turn < turns; ++turn) {
        for (int k = 0; k < 2; ++k) {
            const int side = (turn + k) % 2;
            bySide[size_t(side)].push_back(InChild([&work, side] {
                ChooseWaits(side);
                return work();
            }));
        }
    }
    return bySide;
}

double MedianOf(const std::vector<Results>& runs, int slot)
{
    std::vector<double> values;
    for (const Results& r : runs)
        values.push_back(r[size_t(slot)]);
    return Median(values);
}

// Starts the blank model at real-time pace with its step starts recorded, and returns once the
// model thread has taken its clock.
void RunBlankModelRecordingSteps()
{
    g_stepCount = 0;
    StartBlankModel(1.0);
    InstallHooks({ &RecordStepStart, &PlainStepEnd, &PlainPlotStep });
    Sim_Run();
    while (!g_modelClockTaken.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int Turns(benchmark::State& state)
{
    return state.range(0) > 0 ? int(state.range(0)) : 3;
}

// Arg 0: turns per side. The model thread's share of a core while stopped and while paused,
// resting and spinning, 2 s each, measured on its own CPU clock.
void BM_IdleModelThread_CoresStoppedAndPaused(benchmark::State& state)
{
    std::array<std::vector<Results>, 2> runs;
    for (auto _ : state) {
        runs = InTurns(Turns(state), [] {
            unsetenv("QORV_MODEL_CPU");
            RunBlankModelRecordingSteps();
            Sim_Stop();
            Results out {};
            out[0] = ModelThreadCoresOver(std::chrono::milliseconds(2000));
            Sim_Run();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Sim_Pause();
            out[1] = ModelThreadCoresOver(std::chrono::milliseconds(2000));
            Sim_Exit();
            return out;
        });
    }
    for (int side = 0; side < 2; ++side) {
        state.counters[std::string(kWaitNames[side]) + "_stopped_cores"]
            = MedianOf(runs[size_t(side)], 0);
        state.counters[std::string(kWaitNames[side]) + "_paused_cores"]
            = MedianOf(runs[size_t(side)], 1);
    }
    GoalTable::Add("%-44s %12.4f %12.4f %10s %s", "model thread cores, stopped",
        MedianOf(runs[0], 0), MedianOf(runs[1], 0), "<= 0.01",
        MedianOf(runs[0], 0) <= 0.01 ? "met" : "MISSED");
    GoalTable::Add("%-44s %12.4f %12.4f %10s %s", "model thread cores, paused",
        MedianOf(runs[0], 1), MedianOf(runs[1], 1), "<= 0.01",
        MedianOf(runs[0], 1) <= 0.01 ? "met" : "MISSED");
}
BENCHMARK(BM_IdleModelThread_CoresStoppedAndPaused)
    ->Arg(0)
    ->ArgName("turns")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Arg 0: turns per side; arg 1: 1 pins the model thread through the pacing setting; arg 2: 1
// asks for SCHED_FIFO 50 (needs real-time rights), 0 runs at normal priority
// (QORV_RT_PRIORITY=0). At factor 1 (1 ms steps) for 5 s: how late each step starts against
// model time, counted from the first step, and the model thread's share of a core; resting and
// spinning in turns.
void BM_BlankModel_Factor1Lateness(benchmark::State& state)
{
    const bool pinned = state.range(1) != 0;
    const bool fifo = state.range(2) != 0;
    const int cpu = pinned ? SpareCpu() : -1;
    std::array<std::vector<Results>, 2> runs;
    for (auto _ : state) {
        runs = InTurns(Turns(state), [cpu, fifo] {
            if (fifo)
                unsetenv("QORV_RT_PRIORITY");
            else
                setenv("QORV_RT_PRIORITY", "0", 1);
            if (cpu >= 0)
                setenv("QORV_MODEL_CPU", std::to_string(cpu).c_str(), 1);
            else
                unsetenv("QORV_MODEL_CPU");
            RunBlankModelRecordingSteps();
            Results out {};
            out[6] = ModelThreadCoresOver(std::chrono::milliseconds(5000));
            Sim_Pause();
            const size_t steps = g_stepCount;
            // Step k starts at model time k ms; lateness is how far real time is behind that,
            // counted from the first step's start.
            std::vector<double> lateness;
            lateness.reserve(steps);
            for (size_t k = 0; k < steps; ++k)
                lateness.push_back(
                    double(g_stepStartInstants[k] - g_stepStartInstants[0]) - double(k) * 1e6);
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
    state.SetLabel(std::string(fifo ? "SCHED_FIFO 50, " : "normal priority, ")
        + (cpu >= 0 ? "model thread pinned to CPU " + std::to_string(cpu) : "unpinned"));
    for (int side = 0; side < 2; ++side) {
        const std::string name = kWaitNames[side];
        const auto& r = runs[size_t(side)];
        state.counters[name + "_late_p50_us"] = MedianOf(r, 0) / 1000.0;
        state.counters[name + "_late_p99_us"] = MedianOf(r, 1) / 1000.0;
        state.counters[name + "_late_p999_us"] = MedianOf(r, 2) / 1000.0;
        state.counters[name + "_late_max_us"] = MedianOf(r, 3) / 1000.0;
        state.counters[name + "_drift_us"] = MedianOf(r, 4) / 1000.0;
        state.counters[name + "_cores"] = MedianOf(r, 6);
    }
    const std::string where = std::string(fifo ? "FIFO" : "normal") + (pinned ? ", pinned" : "");
    const double restP99 = MedianOf(runs[0], 1) / 1000.0;
    const double restCores = MedianOf(runs[0], 6);
    GoalTable::Add("%-44s %12.4f %12.4f %10s %s",
        (std::string("factor 1 model thread cores, ") + where).c_str(), restCores,
        MedianOf(runs[1], 6), "<= 0.25", restCores <= 0.25 ? "met" : "MISSED");
    GoalTable::Add("%-44s %12.1f %12.1f %10s %s",
        (std::string("factor 1 step lateness p99 us, ") + where).c_str(), restP99,
        MedianOf(runs[1], 1) / 1000.0, "<= 5", restP99 <= 5.0 ? "met" : "MISSED");
    GoalTable::Add("%-44s %12.1f %12.1f %10s",
        (std::string("factor 1 lateness p50 us, ") + where).c_str(), MedianOf(runs[0], 0) / 1000.0,
        MedianOf(runs[1], 0) / 1000.0, "");
}
BENCHMARK(BM_BlankModel_Factor1Lateness)
    ->Args({ 0, 0, 1 })
    ->Args({ 0, 1, 1 })
    ->Args({ 0, 0, 0 })
    ->Args({ 0, 1, 0 })
    ->ArgNames({ "turns", "pinned", "fifo" })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// How long Sim_Run, Sim_Pause and Sim_Stop take on the GUI thread, resting and spinning in
// turns (300 cycles per run); a command is answered when the call returns.
void BM_GuiSide_RunPauseStopLatency(benchmark::State& state)
{
    std::array<std::vector<Results>, 2> runs;
    for (auto _ : state) {
        runs = InTurns(Turns(state), [] {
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
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                timed(&Sim_Run, runFromPaused);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                timed(&Sim_Stop, stop);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Sim_Exit();
            Results out {};
            int slot = 0;
            for (const auto* series : { &runFromStopped, &pause, &runFromPaused, &stop }) {
                out[size_t(slot++)] = Percentile(*series, 0.50);
                out[size_t(slot++)] = Percentile(*series, 0.99);
                out[size_t(slot++)] = Percentile(*series, 1.0);
            }
            return out;
        });
    }
    const char* names[] = { "run_from_stopped", "pause", "run_from_paused", "stop" };
    double worstP99 = 0;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string(kWaitNames[side]) + "_" + names[i];
            state.counters[name + "_p50_us"] = MedianOf(runs[size_t(side)], 3 * i);
            state.counters[name + "_p99_us"] = MedianOf(runs[size_t(side)], 3 * i + 1);
            state.counters[name + "_max_us"] = MedianOf(runs[size_t(side)], 3 * i + 2);
        }
    }
    for (int i = 0; i < 4; ++i) {
        const double restP50 = MedianOf(runs[0], 3 * i);
        worstP99 = std::max(worstP99, MedianOf(runs[0], 3 * i + 1));
        GoalTable::Add("%-44s %12.1f %12.1f %10s %s",
            (std::string("command answered p50 us, ") + names[i]).c_str(), restP50,
            MedianOf(runs[1], 3 * i), "<= 100", restP50 <= 100.0 ? "met" : "MISSED");
    }
    GoalTable::Add(
        "%-44s %12.1f %12s %10s", "command answered p99 us, worst of the four", worstP99, "", "");
}
BENCHMARK(BM_GuiSide_RunPauseStopLatency)
    ->Arg(0)
    ->ArgName("turns")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!GoalTable::Lines().empty()) {
        std::printf("\nMedians of the turns (rest: the default waits; spin: QORV_MODEL_SPIN=1)\n");
        std::printf("%-44s %12s %12s %10s\n", "measure", "rest", "spin", "goal");
        for (const std::string& line : GoalTable::Lines())
            std::printf("%s\n", line.c_str());
    }
    return 0;
}
