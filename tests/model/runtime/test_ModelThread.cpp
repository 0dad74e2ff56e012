// The real model thread driven through the application's side of the interface.
#include "RuntimeTestSupport.h"
#include "model/runtime/MainThread.h"
#include "model/runtime/ModelThreadWaits.h"
#include "model/runtime/SimBlkThread.h"
#include "model/runtime/SimRtClock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <pthread.h>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int64_t MicrosSince(Clock::time_point from)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - from).count();
}

TEST(ModelInterface, beforeInitializeTheModelReadsStoppedAndControlCallsReturn)
{
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_FALSE(Sim_IsRunning());
    EXPECT_FALSE(Sim_IsPaused());
    Sim_Run();
    Sim_Pause();
    Sim_Stop();
    Sim_Exit();
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_FALSE(Sim_IsRunning());
}

TEST_F(ModelThreadTest, initialize_returnsStoppedAfterTheFirstPreparation)
{
    StartModel(1.0);
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_FALSE(Sim_IsRunning());
    EXPECT_EQ(m_harness->m_preSimCalls.load(), 1);
    EXPECT_EQ(TestModel::g_initializeCalls.load(), 1);
    EXPECT_EQ(TestModel::g_preRunCounts, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(Sim_CurrentTimeStep(), -10000);
    EXPECT_EQ(g_run_para.plot_accum, g_run_para.plot_step + 1);
    EXPECT_EQ(g_run_para.prep_word, 1u);
    EXPECT_EQ(g_run_para.rtc.epoch, SimRTC::kResetEpoch);
    const HELPER_THREAD_PARAM_STRUCT& helper = g_helper_thread_params[0];
    EXPECT_EQ(helper.task_index, -1);
    EXPECT_EQ(helper.reserved_index, -1);
    EXPECT_EQ(helper.run, &g_run_para);
    EXPECT_EQ(helper.root, &g_rootsig_obj);
    EXPECT_EQ(helper.job.load(), 0);
    EXPECT_EQ(GetMainProgramWidget(), this);
    EXPECT_STREQ(GetQorvDeployPath(), "deploy");
    EXPECT_STREQ(GetProjectPath(), "project");
}

TEST_F(ModelThreadTest, initialize_cutsLongPathsAndEmptiesNullOnes)
{
    TestModel::Reset();
    m_harness = std::make_unique<ModelBridgeHarness>(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(m_harness->RegisterCallbacks(RTLD_DEFAULT));
    const std::string longPath(1024, 'p');
    m_harness->Initialize(RunParameters(1.0), nullptr, longPath.c_str(), nullptr);
    EXPECT_EQ(std::string(GetQorvDeployPath()), longPath.substr(0, 1023));
    EXPECT_STREQ(GetProjectPath(), "");
}

TEST_F(ModelThreadTest, secondInitialize_startsNoSecondThreadAndWarns)
{
    StartModel(1.0);
    const int threads = ThreadCount();
    Sim_Initialize(0, 1, 0, 10000, nullptr, "other", "other", 1.0);
    EXPECT_LE(ThreadCount(), threads);
    EXPECT_EQ(m_harness->m_preSimCalls.load(), 1);
    EXPECT_STREQ(GetQorvDeployPath(), "deploy");
    const auto messages = m_harness->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("already started"), std::string::npos);
    // The first thread still answers.
    Sim_Run();
    EXPECT_TRUE(Sim_IsRunning());
}

TEST_F(ModelThreadTest, firstStep_givesCurrentTimeStep990000AndRunResumesAModelPause)
{
    StartModel(0.0);
    TestModel::g_pauseAfterStep = 1;
    Sim_Run();
    ASSERT_TRUE(WaitUntil([] { return Sim_IsPaused(); }));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(g_run_para.model_time.load(), 100u);
    EXPECT_EQ(g_run_para.prev_model_time, 0u);
    EXPECT_EQ(Sim_CurrentTimeStep(), 990000);
    EXPECT_EQ(g_run_para.paused.load(), 1);
    EXPECT_EQ(g_run_para.pause_req.load(), 0);
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 5; }));
    EXPECT_TRUE(Sim_IsRunning());
}

struct PlotCase
{
    uint64_t plotStepNs; // before the time divisor of 1000
    int plotsMissed; // steps that did not plot
};

std::ostream& operator<<(std::ostream& out, const PlotCase& c)
{
    return out << "plotStep" << c.plotStepNs << "ns";
}

class ModelThreadPlot : public ModelThreadTest, public ::testing::WithParamInterface<PlotCase>
{
};

TEST_P(ModelThreadPlot, everyStepPlotsExceptTheFirstWhenThePlotStepIsBelow99)
{
    StartModel(0.0, GetParam().plotStepNs);
    TestModel::g_pauseAfterStep = 20;
    Sim_Run();
    ASSERT_TRUE(WaitUntil([] { return Sim_IsPaused(); }));
    EXPECT_EQ(Steps(), 20);
    EXPECT_EQ(m_harness->m_stepEndCalls.load(), 20);
    EXPECT_EQ(TestModel::g_runCalls.load(), 20);
    EXPECT_EQ(TestModel::g_plotStepCalls.load(), 20 - GetParam().plotsMissed);
    EXPECT_EQ(m_harness->m_plotStepCalls.load(), 20 - GetParam().plotsMissed);
    EXPECT_EQ(g_run_para.model_time.load(), 2000u);
}

INSTANTIATE_TEST_SUITE_P(PlotSteps, ModelThreadPlot,
    ::testing::Values(PlotCase { 1000, 1 }, PlotCase { 98000, 1 }, PlotCase { 99000, 0 },
        PlotCase { 1000000, 0 }));

TEST_F(ModelThreadTest, pause_freezesModelTimeAndTicksAndTheTicksLeaveThePauseOut)
{
    StartModel(1.0);
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 20; }));
    const Clock::time_point beforePause = Clock::now();
    Sim_Pause();
    EXPECT_TRUE(Sim_IsPaused());
    EXPECT_EQ(g_run_para.paused.load(), 1);
    const uint64_t modelAtPause = g_run_para.model_time;
    const uint64_t ticksAtPause = g_run_para.rt_ticks;
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(g_run_para.model_time.load(), modelAtPause);
    EXPECT_EQ(g_run_para.rt_ticks.load(), ticksAtPause);

    Sim_Run();
    const int stepsAtResume = Steps();
    ASSERT_TRUE(WaitUntil([&] { return Steps() >= stepsAtResume + 20; }));
    const uint64_t ticksAfter = g_run_para.rt_ticks;
    const int64_t wallMicros = MicrosSince(beforePause);
    EXPECT_LT(int64_t(ticksAfter - ticksAtPause), wallMicros - 200000);
}

// What the step-start hook saw of the run's ticks: how often they had not moved since the
// step before, and whether they were ever ahead of the tick clock read right then.
struct TickSightings
{
    static inline uint64_t s_previous = 0;
    static inline int s_steps = 0;
    static inline int s_unchanged = 0;
    static inline int s_ahead = 0;
    static inline bool s_slowSteps = false;

    static void Reset(bool slowSteps)
    {
        s_previous = 0;
        s_steps = s_unchanged = s_ahead = 0;
        s_slowSteps = slowSteps;
    }
    static void OnStepStart()
    {
        const uint64_t seen = g_run_para.rt_ticks.load();
        const uint64_t fresh = Sim_RtClkTicks(seen, false);
        if (seen > fresh)
            ++s_ahead;
        if (s_steps > 0 && seen == s_previous)
            ++s_unchanged;
        s_previous = seen;
        ++s_steps;
        // A step longer than a microsecond: the next pass must read the clock again.
        if (s_slowSteps)
            for (const Clock::time_point end = Clock::now() + 3us; Clock::now() < end;) { }
    }
};

class ModelThreadTicks : public ModelThreadTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ModelThreadTicks, unpacedRun_ticksNeverRunAheadAndSlowStepsEachSeeNewTicks)
{
    const bool slowSteps = GetParam();
    TickSightings::Reset(slowSteps);
    StartModel(0.0);
    m_harness->m_stepStartAction = &TickSightings::OnStepStart;
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 2000; }));
    Sim_Pause();
    const int steps = TickSightings::s_steps;
    EXPECT_EQ(TickSightings::s_ahead, 0);
    // Whether quick steps share a reading depends on how quick they are (not at all under a
    // sanitizer), so only the slow steps' fresh ticks are asserted.
    if (slowSteps)
        EXPECT_EQ(TickSightings::s_unchanged, 0) << "of " << steps << " steps";
}

INSTANTIATE_TEST_SUITE_P(StepLength, ModelThreadTicks, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? std::string("slowSteps") : std::string("emptySteps");
    });

TEST_F(ModelThreadTest, stop_endsTheRunOnceAndPreparesTheNextFromTimeZero)
{
    StartModel(0.0);
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 10; }));
    Sim_Stop();
    EXPECT_TRUE(Sim_IsStopped());
    ASSERT_TRUE(WaitUntil([this] { return m_harness->m_preSimCalls.load() == 2; }));
    EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 1);
    EXPECT_EQ(Sim_CurrentTimeStep(), -10000);
    EXPECT_FALSE(Sim_BlkThread_IsInitialized());

    const int firstRunSteps = Steps();
    TestModel::g_pauseAfterStep = firstRunSteps + 3;
    m_harness->ResetRunClock();
    Sim_Run();
    ASSERT_TRUE(WaitUntil([] { return Sim_IsPaused(); }));
    EXPECT_EQ(g_run_para.model_time.load(), 300u);
    EXPECT_TRUE(Sim_BlkThread_IsInitialized());
}

TEST_F(ModelThreadTest, stopThenImmediateRun_isTakenByTheNextPreparation)
{
    StartModel(0.0);
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 10; }));
    Sim_Stop();
    const int firstRunSteps = TestModel::g_runCalls.load();
    Sim_Run();
    EXPECT_TRUE(Sim_IsRunning());
    EXPECT_EQ(m_harness->m_preSimCalls.load(), 2);
    EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
    ASSERT_TRUE(WaitUntil([] { return g_run_para.model_time.load() >= 500; }));
    Sim_Pause();
    EXPECT_EQ(
        g_run_para.model_time.load(), uint64_t(TestModel::g_runCalls.load() - firstRunSteps) * 100);
}

TEST_F(ModelThreadTest, negativeFactorHoldsBackAndStopDuringTheHoldTakesNoFurtherStep)
{
    StartModel(-1.0);
    Sim_Run();
    EXPECT_TRUE(Sim_IsRunning());
    std::this_thread::sleep_for(50ms);
    const int stepsInHold = Steps();
    EXPECT_LE(stepsInHold, 1);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Steps(), stepsInHold);
    Sim_Stop();
    EXPECT_TRUE(Sim_IsStopped());
    ASSERT_TRUE(WaitUntil([this] { return m_harness->m_postSimCalls.load() == 1; }));
    EXPECT_EQ(Steps(), stepsInHold);
    // Pause and run still work while holding.
    m_harness->ResetRunClock();
    Sim_Run();
    Sim_Pause();
    EXPECT_TRUE(Sim_IsPaused());
}

TEST_F(ModelThreadTest, modelStopByte_endsTheRunLikeAStop)
{
    StartModel(1.0);
    Sim_Run();
    // Once Sim_Run has returned (a run command still being given would start the next run).
    const int stopStep = TestModel::g_runCalls.load() + 5;
    TestModel::g_stopAfterStep = stopStep;
    ASSERT_TRUE(WaitUntil([this] { return m_harness->m_preSimCalls.load() == 2; }));
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_EQ(TestModel::g_runCalls.load(), stopStep);
    EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
}

std::atomic<bool> g_pauseIssued { false };
std::atomic<bool> g_insideStep { false };

// Model code ending the run while the GUI side is already waiting for its pause: the step
// holds until the pause call has been made, so the model thread cannot see the pause command
// first and pause instead.
void StopOnceThePauseIsIssued()
{
    g_insideStep = true;
    for (int i = 0; i < 10000 && !g_pauseIssued.load(); ++i)
        std::this_thread::sleep_for(1ms);
    if (!g_pauseIssued.load())
        return;
    std::this_thread::sleep_for(20ms);
    g_run_para.stop = 1;
}

TEST_F(ModelThreadTest, runEndedByTheModelDuringAPause_releasesThePauseCall)
{
    g_pauseIssued = false;
    g_insideStep = false;
    StartModel(1.0);
    m_harness->m_stepStartAction = &StopOnceThePauseIsIssued;
    Sim_Run();
    ASSERT_TRUE(WaitUntil([] { return g_insideStep.load(); }));
    g_pauseIssued = true;
    Sim_Pause();
    ASSERT_TRUE(WaitUntil([this] { return m_harness->m_preSimCalls.load() == 2; }));
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
    m_harness->m_stepStartAction = nullptr;
}

TEST_F(ModelThreadTest, exitWhileStopped_runsPostRunOnceAndEndsTheThread)
{
    StartModel(1.0);
    const int threads = ThreadCount();
    Sim_Exit();
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_FALSE(Sim_IsRunning());
    EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 1);
    EXPECT_EQ(m_harness->m_preSimCalls.load(), 1);
    EXPECT_EQ(Steps(), 0);
    // The kernel lists a joined thread a little longer.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threads - 1; }));
}

TEST_F(ModelThreadTest, exitWhileRunning_endsTheRunAndTheThread)
{
    StartModel(0.0);
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 10; }));
    Sim_Exit();
    EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
    const int steps = Steps();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Steps(), steps);
}

// Largest lead of model time over factor x run clock seen at a step start, in ns.
std::atomic<int64_t> g_largestLeadNs { INT64_MIN };
std::atomic<double> g_pacedFactor { 1.0 };

void RecordLead()
{
    ModelBridgeHarness* harness = ModelBridgeHarness::Current();
    const double clockNs = double(harness->RunClock(false, false));
    const double modelNs = double(g_run_para.model_time.load()) * 10000.0;
    const int64_t lead = int64_t(modelNs - g_pacedFactor.load() * clockNs);
    int64_t seen = g_largestLeadNs.load();
    while (lead > seen && !g_largestLeadNs.compare_exchange_weak(seen, lead)) { }
}

class ModelThreadPacing : public ModelThreadTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(ModelThreadPacing, noStepStartsMoreThanOneMicrosecondAheadOfFactorTimesRunClock)
{
    g_largestLeadNs = INT64_MIN;
    g_pacedFactor = GetParam();
    StartModel(GetParam());
    m_harness->m_stepStartAction = &RecordLead;
    Sim_Run();
    ASSERT_TRUE(WaitUntil([this] { return Steps() >= 60; }));
    Sim_Pause();
    EXPECT_LE(g_largestLeadNs.load(), 1000);
    EXPECT_GT(g_largestLeadNs.load(), INT64_MIN);
}

INSTANTIATE_TEST_SUITE_P(Factors, ModelThreadPacing, ::testing::Values(1.0, 2.0, 0.5));

// Model code asking for a pause or a stop far into a run, where an unpaced run steps in its
// quickest loop: the request is taken after exactly that step, with every hook of each step
// called and model time at that step.
struct ModelRequestCase
{
    const char* name;
    double factor;
    bool stop; // the stop byte, else the pause request
    int stepsAhead; // the request is made at the step this far after Sim_Run returned
};

std::ostream& operator<<(std::ostream& out, const ModelRequestCase& c)
{
    return out << c.name;
}

class ModelThreadModelRequest : public ModelThreadTest,
                                public ::testing::WithParamInterface<ModelRequestCase>
{
};

TEST_P(ModelThreadModelRequest, isTakenAfterExactlyThatStepWithEveryHookCalled)
{
    const ModelRequestCase& c = GetParam();
    StartModel(c.factor);
    Sim_Run();
    // Once Sim_Run has returned (a run command still being given would start the next run).
    const int requestStep = TestModel::g_runCalls.load() + c.stepsAhead;
    (c.stop ? TestModel::g_stopAfterStep : TestModel::g_pauseAfterStep) = requestStep;
    if (c.stop) {
        ASSERT_TRUE(WaitUntil([this] { return m_harness->m_preSimCalls.load() == 2; }));
        EXPECT_TRUE(Sim_IsStopped());
        EXPECT_EQ(m_harness->m_postSimCalls.load(), 1);
    } else {
        ASSERT_TRUE(WaitUntil([] { return Sim_IsPaused(); }));
        EXPECT_EQ(g_run_para.model_time.load(), uint64_t(requestStep) * 100);
        EXPECT_EQ(g_run_para.pause_req.load(), 0);
    }
    EXPECT_EQ(TestModel::g_runCalls.load(), requestStep);
    EXPECT_EQ(Steps(), requestStep);
    EXPECT_EQ(m_harness->m_stepEndCalls.load(), requestStep);
    EXPECT_EQ(m_harness->m_plotStepCalls.load(), TestModel::g_plotStepCalls.load());
    EXPECT_EQ(TestModel::g_plotStepCalls.load(), requestStep - 1); // the first step plots not
}

INSTANTIATE_TEST_SUITE_P(Requests, ModelThreadModelRequest,
    ::testing::Values(ModelRequestCase { "unpacedPause", 0.0, false, 200000 },
        ModelRequestCase { "unpacedStop", 0.0, true, 200000 },
        ModelRequestCase { "pacedPause", 1.0, false, 20 }),
    [](const ::testing::TestParamInfo<ModelRequestCase>& info) { return info.param.name; });

// Many quick commands while the GUI side also reads the model and writes a control.
TEST_F(ModelThreadTest, stress_commandsInQuickSuccessionKeepTheRunCycleConsistent)
{
    StartModel(0.0);
    struct GuiReader
    {
        std::atomic<bool> done { false };
        std::thread thread { [this] {
            while (!done.load()) {
                Sim_GetControlDataPointer(
                    TestModel::kControlId, TestModel::kControlInstance, true, kSimInt32, 3.0f);
                (void)Sim_CurrentTimeStep();
                (void)Sim_IsRunning();
            }
        } };
        ~GuiReader()
        {
            done = true;
            thread.join();
        }
    } reader;
    constexpr int kCycles = 150;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        Sim_Run();
        ASSERT_TRUE(Sim_IsRunning());
        Sim_Pause();
        ASSERT_TRUE(Sim_IsPaused());
        Sim_Run();
        Sim_Stop();
        ASSERT_TRUE(Sim_IsStopped());
    }
    // Exit once the last preparation waits, so that exit runs its own end of run.
    ASSERT_TRUE(WaitUntil([this] { return m_harness->m_preSimCalls.load() == kCycles + 1; }));
    Sim_Exit();
    EXPECT_EQ(m_harness->m_postSimCalls.load(), kCycles + 1);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), kCycles + 1);
}

// The model thread's own CPU clock, taken on the model thread at a step start.
std::atomic<bool> g_modelClockTaken { false };
clockid_t g_modelClock {};

void TakeModelThreadClock()
{
    if (g_modelClockTaken.load())
        return;
    pthread_getcpuclockid(pthread_self(), &g_modelClock);
    g_modelClockTaken = true;
}

int64_t ModelThreadCpuNs()
{
    timespec used {};
    clock_gettime(g_modelClock, &used);
    return int64_t(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// CPU time the model thread takes while the test sleeps one second.
int64_t ModelThreadCpuOverOneSecondNs()
{
    const int64_t before = ModelThreadCpuNs();
    std::this_thread::sleep_for(1s);
    return ModelThreadCpuNs() - before;
}

class ModelThreadRest : public ModelThreadTest
{
protected:
    void StartAndTakeTheClock(bool spin)
    {
        Sim_SetModelThreadSpin(spin ? 1 : 0);
        g_modelClockTaken = false;
        StartModel(1.0);
        m_harness->m_stepStartAction = &TakeModelThreadClock;
        Sim_Run();
        ASSERT_TRUE(WaitUntil([] { return g_modelClockTaken.load(); }));
        m_harness->m_stepStartAction = nullptr;
    }
    void TearDown() override
    {
        ModelThreadTest::TearDown();
        Sim_SetModelThreadSpin(0);
    }
};

// The bound is generous (a resting thread takes well under a millisecond): it only has to tell
// a rest from a spin, which takes the whole second it gets.
constexpr int64_t kRestingCpuNs = 50000000;

TEST_F(ModelThreadRest, stoppedAndPausedModelThread_takesNoCpuTimeAndStillAnswersAtOnce)
{
    if (std::getenv("QORV_MODEL_SPIN"))
        GTEST_SKIP() << "QORV_MODEL_SPIN chooses the waits for the whole process";
    StartAndTakeTheClock(false);
    Sim_Stop();
    EXPECT_TRUE(Sim_IsStopped());
    EXPECT_LT(ModelThreadCpuOverOneSecondNs(), kRestingCpuNs) << "stopped";

    const int steps = Steps();
    Sim_Run();
    EXPECT_TRUE(Sim_IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return Steps() > steps + 2; }));
    Sim_Pause();
    EXPECT_TRUE(Sim_IsPaused());
    const uint64_t pausedAt = g_run_para.model_time.load();
    EXPECT_LT(ModelThreadCpuOverOneSecondNs(), kRestingCpuNs) << "paused";
    EXPECT_EQ(g_run_para.model_time.load(), pausedAt);

    Sim_Run();
    EXPECT_TRUE(Sim_IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return g_run_para.model_time.load() > pausedAt; }));
}

TEST_F(ModelThreadRest, pureSpinSetting_keepsTheStoppedModelThreadSpinning)
{
    if (std::getenv("QORV_MODEL_SPIN"))
        GTEST_SKIP() << "QORV_MODEL_SPIN chooses the waits for the whole process";
    StartAndTakeTheClock(true);
    Sim_Stop();
    // A spinning thread takes what the machine gives it; on a loaded one that is still far
    // more than a resting thread's.
    EXPECT_GT(ModelThreadCpuOverOneSecondNs(), 2 * kRestingCpuNs);
    Sim_Run();
    EXPECT_TRUE(Sim_IsRunning());
}

} // namespace
