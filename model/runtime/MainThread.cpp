#include "model/runtime/MainThread.h"

#include "model/runtime/ModelThreadWaits.h"
#include "model/runtime/PacedSleep.h"
#include "model/runtime/SimBlkThread.h"
#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SimRtClock.h"
#include "model/runtime/SpinWait.h"
#include "model/runtime/TickRefresh.h"
#include "model/runtime/WordWait.h"

#include <algorithm>
#include <sys/prctl.h>

// Definition order is destruction order reversed: the model thread object is destroyed first,
// so unloading the library ends the model thread (which runs its end of run on the root and
// exits the helper threads) while the root and the helper thread objects still exist.
RootSignalClass g_rootsig_obj;
CThread g_helper_threads[kHelperThreadCount];
CThread g_main_thread;

namespace {

constexpr uint64_t kStepUnits = 100; // 1 ms of model time in 10-microsecond units
constexpr uint64_t kPlotThreshold = 100; // units accumulated before a plot step
constexpr double kPacingOff = 1e-8;
// A resting model thread looks at the run again at least this often (the stop byte, which model
// code on another thread may set, wakes nobody); a command wakes it at once.
constexpr int64_t kRestLookNs = 50000000;
// A paced hold sleeps at most this long at a time (a factor at or below zero holds for ever).
constexpr int64_t kLongestHoldSleepNs = 10000000;

// The run record's words that only the model thread writes (model time, ticks, the paused
// flag, the state word) are written with a plain load and a release store: readers on other
// threads see each whole value, and the step pays for no locked read-modify-write.
template <typename T> void Publish(std::atomic<T>& word, T value)
{
    word.store(value, std::memory_order_release);
}

// One model thread's run cycle. Lives on the model thread's stack; only that thread uses it.
class ModelLoop
{
public:
    ModelLoop(CTHREAD_PARAM* param)
        : m_state(*param->state)
        , m_command(*param->command)
        , m_factor(static_cast<MAIN_THREAD_PARAM_STRUCT*>(param->user)->rt_factor)
        , m_paced(!(m_factor > -kPacingOff && m_factor < kPacingOff))
        , m_stateShadow(param->state->load(std::memory_order_relaxed))
        , m_spins(ModelThreadSpins())
    {
        const auto* setup = static_cast<MAIN_THREAD_PARAM_STRUCT*>(param->user);
        g_run_para.end_time = setup->end_time;
        g_run_para.time_step = setup->time_step;
        g_run_para.plot_step = setup->plot_step;
        g_run_para.plot_points = setup->plot_points;
    }

    int Execute()
    {
        // Sleeps end as close to their bound as the kernel allows (a thread at normal priority
        // would otherwise wake up to 50 us late).
        if (!m_spins)
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        for (;;) {
            Prepare();
            WaitForRunOrExit();
            StartRun();
            RunUntilStopped();
            if (EndRun())
                return 0;
        }
    }

private:
    CThread& Helper() { return g_helper_threads[0]; }
    int32_t Command() const { return m_command.load(std::memory_order_acquire); }
    // The state word changes rarely; the commanding side reads it, so it is written only when
    // it changes, and whoever rests on it is woken.
    void SetState(int32_t state)
    {
        if (state == m_stateShadow)
            return;
        m_stateShadow = state;
        Publish(m_state, state);
        WordWait::WakeAll(m_state);
    }
    // Waits (spinning with the pure-spin setting) while the command word still reads `seen`,
    // at most `boundNs`.
    void RestOnCommand(int32_t seen, int64_t boundNs)
    {
        if (m_spins)
            SpinPause();
        else
            WordWait::SleepWhile(m_command, seen, boundNs);
    }
    void SetPaused(uint8_t paused)
    {
        if (g_run_para.paused.load(std::memory_order_relaxed) != paused)
            Publish(g_run_para.paused, paused);
    }
    void ReadTicks(bool pausing)
    {
        const uint64_t ticks = g_run_para.rt_ticks.load(std::memory_order_relaxed);
        Publish(g_run_para.rt_ticks, Sim_RtClkTicks(ticks, pausing));
    }

    void Prepare()
    {
        SimRTC::Reset(g_run_para.rtc);
        g_run_para.rt_ticks = 0;
        g_run_para.model_time = 0;
        g_run_para.prev_model_time = 0;
        g_run_para.plot_accum = g_run_para.plot_step + 1;
        g_run_para.pause_req = 0;
        g_run_para.stop = 0;
        g_run_para.paused = 0;
        g_run_para.prep_word = 1;

        const BLOCK_CONSTRUCTOR_PARAM_STRUCT constructor {};
        g_rootsig_obj.Initialize(&constructor);
        for (int pass = 0; pass < 3; ++pass)
            g_rootsig_obj.PreRun(&g_run_para);
        Sim_PreSimFunc();

        HELPER_THREAD_PARAM_STRUCT& helper = g_helper_thread_params[0];
        helper.task_index = -1;
        helper.reserved_index = -1;
        helper.reserved_value = 0;
        helper.run = &g_run_para;
        helper.root = &g_rootsig_obj;
        helper.job.store(0, std::memory_order_release);

        SetState(CThread::kStateStopped);
    }

    void WaitForRunOrExit()
    {
        for (int32_t c = Command(); c != CThread::kCommandRun && c != CThread::kCommandExit;
             c = Command())
            RestOnCommand(c, kRestLookNs);
    }

    void StartRun()
    {
        Sim_BlkThread_Init();
        Sim_RtClkTicksReset();
        ReadTicks(false);
        m_ticks.Start();
        m_resync = true;
        m_firstPause = true;
        m_helperPolled = false;
    }

    void RunUntilStopped()
    {
        while (g_run_para.stop.load(std::memory_order_acquire) == 0) {
            const int32_t command = Command();
            if (command == CThread::kCommandPause) {
                SetPaused(1);
            } else if (command == CThread::kCommandRun) {
                SetPaused(0);
            } else if (command == CThread::kCommandStop || command == CThread::kCommandExit) {
                g_run_para.stop.store(1, std::memory_order_release);
                break;
            }
            if (g_run_para.paused.load(std::memory_order_relaxed)) {
                PausedPass();
                RestOnCommand(command, kRestLookNs);
                continue;
            }
            RunningPass();
            if (HoldBack(command))
                continue;
            Step();
            if (TakePauseRequest())
                continue;
            if (!m_paced)
                UnpacedPasses();
        }
    }

    // Model code's pause request becomes a pause command after the step.
    bool TakePauseRequest()
    {
        if (!g_run_para.pause_req.load(std::memory_order_relaxed))
            return false;
        m_command.store(CThread::kCommandPause, std::memory_order_release);
        g_run_para.pause_req.store(0, std::memory_order_relaxed);
        return true;
    }

    // The passes of an unpaced run after a step, for as long as the command asks for nothing
    // new: the same pass as above with what cannot change left out. After a step there is no
    // resync to do, the helper was polled, the state already reads running and nothing holds
    // back, so a pass is: stop byte, command, ticks when due, step, pause request.
    //
    // Kept apart and small on purpose: the step rate of this loop moved between 30 M and
    // 100 M steps/s with unrelated changes to the rest of this file (the same source at other
    // code addresses), while a short loop of the same work with the hooks, model time, plot
    // accumulator and tick countdown in registers stays near the bare loop. The hook pointers
    // are set before Sim_Initialize and only read afterwards, so reading them once here, each
    // time the loop is entered, calls the same hooks.
    __attribute__((noinline)) void UnpacedPasses()
    {
        const SimHookFunc stepStart = Sim_TimeStepStartFunc;
        const SimHookFunc stepEnd = Sim_TimeStepEndFunc;
        const SimHookFunc plotStep = Sim_PlotStepFunc;
        std::atomic<uint8_t>& stop = g_run_para.stop;
        std::atomic<uint8_t>& pauseRequest = g_run_para.pause_req;
        uint64_t modelTime = g_run_para.model_time.load(std::memory_order_relaxed);
        uint64_t plotAccum = g_run_para.plot_accum;
        uint32_t countdown = m_ticks.Countdown();
        while (stop.load(std::memory_order_acquire) == 0 && !ChangesTheRun(Command())) {
            if (__builtin_expect(--countdown == 0, 0))
                countdown = TicksChecked();
            stepStart();
            g_rootsig_obj.Run(&g_run_para);
            stepEnd();
            if (plotAccum >= kPlotThreshold) {
                g_rootsig_obj.RunPlotStep(&g_run_para);
                plotStep();
                plotAccum = 0;
            }
            g_run_para.prev_model_time = modelTime;
            modelTime += kStepUnits;
            Publish(g_run_para.model_time, modelTime);
            plotAccum += kStepUnits;
            g_run_para.plot_accum = plotAccum;
            if (__builtin_expect(pauseRequest.load(std::memory_order_relaxed) != 0, 0)) {
                TakePauseRequest();
                break;
            }
        }
        m_ticks.SetCountdown(countdown);
    }

    // The tick countdown ran out: the counter decides whether the clock is read; answers the
    // passes until the next check.
    __attribute__((noinline)) uint32_t TicksChecked()
    {
        if (m_ticks.CheckNow())
            ReadTicks(false);
        return m_ticks.Countdown();
    }

    // Pause, stop and exit; run and none change nothing in a running pass (paused is 0).
    static bool ChangesTheRun(int32_t command)
    {
        return command == CThread::kCommandPause || command == CThread::kCommandStop
            || command == CThread::kCommandExit;
    }

    void PausedPass()
    {
        if (Helper().IsRunning())
            Helper().Pause();
        SetState(CThread::kStatePaused);
        Sim_GetElapsedTime(true, m_firstPause);
        ReadTicks(true);
        m_ticks.ReadOnNextPass(); // the first running pass ends the pause on the tick clock
        m_resync = true;
        m_firstPause = false;
        m_helperPolled = false;
    }

    void RunningPass()
    {
        if (m_resync)
            Sim_GetElapsedTime(true, false);
        if (!m_helperPolled && !Helper().IsRunning())
            Helper().Run();
        SetState(CThread::kStateRunning);
        if (m_ticks.Due())
            ReadTicks(false);
    }

    // True while model time is more than 1 microsecond ahead of the factor times the run clock.
    // Unless it spins, the thread then sleeps until shortly before the step is due (a command
    // wakes it), and spins the rest.
    bool HoldBack(int32_t command)
    {
        if (!m_paced)
            return false;
        const double modelNs
            = double(g_run_para.model_time.load(std::memory_order_relaxed) * 10000);
        const double aheadMicros
            = (modelNs - m_factor * double(Sim_GetElapsedTime(false, false))) / 1000.0;
        if (aheadMicros <= 1.0)
            return false;
        MarkStepped();
        if (!m_spins)
            SleepTowardsStep(command, aheadMicros);
        return true;
    }

    // Real time until the step is due: model time ahead of the run clock, less the microsecond
    // the hold allows, divided by the factor.
    void SleepTowardsStep(int32_t command, double aheadMicros)
    {
        const double dueNs = m_factor > 0.0 ? (aheadMicros - 1.0) * 1000.0 / m_factor
                                            : double(kLongestHoldSleepNs);
        const int64_t sleepNs
            = m_sleep.SleepFor(int64_t(std::min(dueNs, double(kLongestHoldSleepNs))));
        if (sleepNs <= 0)
            return;
        const int64_t before = PacedSleep::NowNs();
        WordWait::SleepWhile(m_command, command, sleepNs);
        m_sleep.Observe(sleepNs, PacedSleep::NowNs() - before);
        m_ticks.ReadOnNextPass(); // the sleep took a while: the ticks catch up on the next pass
    }

    void Step()
    {
        uint64_t modelTime = g_run_para.model_time.load(std::memory_order_relaxed);
        uint64_t plotAccum = g_run_para.plot_accum;
        StepFrom(modelTime, plotAccum);
        MarkStepped();
    }

    // One step from model time and plot accumulator as this thread last wrote them (nothing
    // else writes either), so they need not be read back from the run record after the calls.
    // The caller marks the pass as stepped. UnpacedPasses repeats this step with the hooks held
    // in registers: keep both in the same order.
    void StepFrom(uint64_t& modelTime, uint64_t& plotAccum)
    {
        Sim_TimeStepStartFunc();
        g_rootsig_obj.Run(&g_run_para);
        Sim_TimeStepEndFunc();
        if (plotAccum >= kPlotThreshold) {
            g_rootsig_obj.RunPlotStep(&g_run_para);
            Sim_PlotStepFunc();
            plotAccum = 0;
        }
        g_run_para.prev_model_time = modelTime;
        modelTime += kStepUnits;
        Publish(g_run_para.model_time, modelTime);
        plotAccum += kStepUnits;
        g_run_para.plot_accum = plotAccum;
    }

    void MarkStepped()
    {
        m_resync = false;
        m_firstPause = true;
        m_helperPolled = true;
    }

    // Ends the run; true when the thread is to end (exit was commanded).
    bool EndRun()
    {
        SetState(CThread::kStateStopped);
        Helper().Exit();
        g_rootsig_obj.PostRun(&g_run_para);
        Sim_PostSimFunc();
        Sim_BlkThread_Clear();
        if (Command() == CThread::kCommandExit) {
            SetState(CThread::kStateExited);
            return true;
        }
        m_command.store(CThread::kCommandNone, std::memory_order_release);
        // A controller resting on the state word looks again, and gives its command anew if
        // this reset overwrote it.
        WordWait::WakeAll(m_state);
        return false;
    }

    std::atomic<int32_t>& m_state;
    std::atomic<int32_t>& m_command;
    const double m_factor;
    const bool m_paced;
    int32_t m_stateShadow; // the state word as this thread last wrote it
    const bool m_spins; // the pure-spin setting: no wait sleeps
    TickRefresh m_ticks;
    PacedSleep m_sleep;
    bool m_resync = true;
    bool m_firstPause = true;
    bool m_helperPolled = false;
};

} // namespace

int MainThreadFunction(CTHREAD_PARAM* param)
{
    ModelLoop loop(param);
    return loop.Execute();
}
