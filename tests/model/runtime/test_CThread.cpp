// The thread object with its scheduling requests, and the helper thread body.
#include "RuntimeTestSupport.h"
#include "model/root/RootSignalClass.h"
#include "model/runtime/CThread.h"
#include "model/runtime/HelperThread.h"
#include "model/runtime/ModelThreadCpu.h"
#include "platform/RealTimeScheduling.h"

#include <cstdlib>
#include <mutex>
#include <ostream>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records what a thread object asks of the scheduler and refuses it, as a machine without
// real-time rights would.
class RecordingScheduling : public QorvPlatform::RealTimeScheduling
{
public:
    // Refusing lets the tests check the requests on any machine and shows that the thread starts
    // regardless.
    bool SetFifoPriority(pthread_t, int priority) override
    {
        m_priorities.push_back(priority);
        return false;
    }
    bool SetCpuAffinity(pthread_t, int cpu) override
    {
        m_cpus.push_back(cpu);
        return false;
    }
    bool KeepOffCpu(pthread_t thread, int cpu) override
    {
        // The thread is kept here, unlike in the other two, because a test checks which thread was
        // told to stay away.
        m_avoided.push_back({ thread, cpu });
        return false;
    }
    std::vector<int> m_priorities;
    std::vector<int> m_cpus;
    std::vector<std::pair<pthread_t, int>> m_avoided;
};

// A thread body that, once told to, samples its own scheduling and then waits for exit.
struct SchedulingProbe
{
    std::atomic<bool> go { false };
    // Set after policy, priority and cpus are written. Those are plain fields, so read them only
    // once this is true.
    std::atomic<bool> sampled { false };
    int policy = -1;
    int priority = -1;
    cpu_set_t cpus {};
};

// Follows the thread protocol by hand: it reports stopped, takes its sample when told, then waits
// for the exit command and reports exited.
int ProbeBody(CTHREAD_PARAM* param)
{
    auto* probe = static_cast<SchedulingProbe*>(param->user);
    std::atomic<int32_t>& state = *param->state;
    std::atomic<int32_t>& command = *param->command;
    state.store(CThread::kStateStopped);
    // Sampling waits for the test, which gives the signal only after Initialize has returned. The
    // scheduling requests made there are then already in effect.
    while (!probe->go.load())
        std::this_thread::sleep_for(100us);
    sched_param sp {};
    pthread_getschedparam(pthread_self(), &probe->policy, &sp);
    probe->priority = sp.sched_priority;
    pthread_getaffinity_np(pthread_self(), sizeof probe->cpus, &probe->cpus);
    probe->sampled.store(true);
    while (command.load() != CThread::kCommandExit)
        std::this_thread::sleep_for(100us);
    state.store(CThread::kStateExited);
    return 0;
}

// Once this returns, the probe's fields are final and the thread has been told to exit. It must
// return void because ASSERT_TRUE leaves by a plain return.
void Sample(CThread& thread, SchedulingProbe& probe)
{
    probe.go = true;
    ASSERT_TRUE(WaitUntil([&] { return probe.sampled.load(); }));
    thread.Exit();
}

// Whether this machine grants SCHED_FIFO at all, tried on a thread of our own.
bool FifoGranted()
{
    std::atomic<bool> done { false };
    // The attempt is made on a separate thread so the test thread keeps its own policy, which
    // threads it creates later could inherit.
    std::thread sleeper([&] {
        while (!done.load())
            std::this_thread::sleep_for(1ms);
    });
    sched_param sp {};
    sp.sched_priority = 1;
    const bool granted = pthread_setschedparam(sleeper.native_handle(), SCHED_FIFO, &sp) == 0;
    // The sleeper captures the flag by reference, so it has to be released and joined before this
    // function returns.
    done = true;
    sleeper.join();
    return granted;
}

// With no thread behind the object nobody could answer a command, so a control call that waited
// would hang the test. A thread that was never started counts as stopped, although its state has a
// value of its own.
TEST(CThread, neverStarted_everyControlCallReturnsAtOnce)
{
    CThread thread;
    thread.Run();
    thread.Pause();
    thread.Stop();
    thread.Exit();
    EXPECT_TRUE(thread.IsStopped());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsPaused());
    EXPECT_EQ(thread.State(), CThread::kStateNotStarted);
}

// One thread start and the requests it should lead to. An empty expectedCpus means that no
// affinity may be asked for.
struct RequestCase
{
    bool highPriority;
    int cpu;
    int expectedPriority;
    std::vector<int> expectedCpus;
};

// GoogleTest uses this to print the parameter in its output.
std::ostream& operator<<(std::ostream& out, const RequestCase& c)
{
    return out << (c.highPriority ? "high" : "default") << "Priority_cpu" << c.cpu;
}

class CThreadRequests : public ::testing::TestWithParam<RequestCase>
{
protected:
    void SetUp() override { QorvPlatform::SetRealTimeSchedulingForTests(&m_scheduling); }
    // The recorder is a member of the fixture, so the pointer to it must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { QorvPlatform::SetRealTimeSchedulingForTests(nullptr); }
    RecordingScheduling m_scheduling;
};

// The recorder refuses each request, yet Initialize must succeed and the body must run through to
// its exited state.
TEST_P(CThreadRequests, asksForTheFifoPriorityAndOnlyAGivenCpu_andRunsWhenRefused)
{
    const RequestCase& c = GetParam();
    CThread thread;
    SchedulingProbe probe;
    ASSERT_TRUE(thread.Initialize(&ProbeBody, &probe, c.highPriority, c.cpu));
    EXPECT_EQ(m_scheduling.m_priorities, std::vector<int> { c.expectedPriority });
    EXPECT_EQ(m_scheduling.m_cpus, c.expectedCpus);
    Sample(thread, probe);
    EXPECT_EQ(thread.State(), CThread::kStateExited);
}

// A cpu of -1 leads to no affinity request. CPU 2000 is still passed on: judging whether it exists
// is left to the scheduling layer, which the recorder replaces.
INSTANTIATE_TEST_SUITE_P(Requests, CThreadRequests,
    ::testing::Values(RequestCase { false, -1, 50, {} }, RequestCase { true, -1, 60, {} },
        RequestCase { false, 3, 50, { 3 } }, RequestCase { false, 2000, 50, { 2000 } }));

// Covers the thread that the runtime itself creates, where the test can't choose priority or CPU.
TEST(CThread, modelThread_asksForDefaultPriorityAndNoCpu)
{
    RecordingScheduling scheduling;
    QorvPlatform::SetRealTimeSchedulingForTests(&scheduling);
    TestModel::Reset();
    ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(harness.RegisterCallbacks(RTLD_DEFAULT));
    harness.Initialize(RunParameters(1.0), nullptr, nullptr, nullptr);
    // The thread has to end before the callbacks are cleared, and the recorder is local, so it is
    // detached before the function returns.
    Sim_Exit();
    harness.UnregisterCallbacks(RTLD_DEFAULT);
    QorvPlatform::SetRealTimeSchedulingForTests(nullptr);
    EXPECT_EQ(scheduling.m_priorities, std::vector<int> { 50 });
    EXPECT_TRUE(scheduling.m_cpus.empty());
}

// The pacing setting: the environment, then the value the application hands over.
struct ModelCpuCase
{
    // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    const char* environment; // null: unset
    int setting;
    int expectedCpu; // -1: nothing pinned, nothing avoided
};

std::ostream& operator<<(std::ostream& out, const ModelCpuCase& c)
{
    return out << c.name;
}

class ModelThreadCpuChoice : public ::testing::TestWithParam<ModelCpuCase>
{
protected:
    // Both sources of the setting belong to the whole process and would otherwise leak into later
    // tests.
    void TearDown() override
    {
        unsetenv("QORV_MODEL_CPU");
        Sim_SetModelThreadCpu(-1);
        QorvPlatform::SetRealTimeSchedulingForTests(nullptr);
    }
};

TEST_P(ModelThreadCpuChoice, pinsOnlyTheModelThreadAndKeepsTheCallerOffItsCpu)
{
    const ModelCpuCase& c = GetParam();
    // Both sources are set before Initialize, which starts the model thread that the choice
    // applies to.
    if (c.environment)
        setenv("QORV_MODEL_CPU", c.environment, 1);
    else
        unsetenv("QORV_MODEL_CPU");
    Sim_SetModelThreadCpu(c.setting);
    RecordingScheduling scheduling;
    QorvPlatform::SetRealTimeSchedulingForTests(&scheduling);
    TestModel::Reset();
    ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(harness.RegisterCallbacks(RTLD_DEFAULT));
    harness.Initialize(RunParameters(1.0), nullptr, nullptr, nullptr);
    Sim_Exit();
    harness.UnregisterCallbacks(RTLD_DEFAULT);
    EXPECT_EQ(scheduling.m_priorities, std::vector<int> { 50 });
    // With no CPU chosen, the caller must not be moved either.
    if (c.expectedCpu < 0) {
        EXPECT_TRUE(scheduling.m_cpus.empty());
        EXPECT_TRUE(scheduling.m_avoided.empty());
        return;
    }
    EXPECT_EQ(scheduling.m_cpus, std::vector<int> { c.expectedCpu });
    // Fatal on failure, because the next lines index the first entry.
    ASSERT_EQ(scheduling.m_avoided.size(), 1u);
    // The caller is the thread that ran Initialize, here the test thread itself.
    EXPECT_TRUE(pthread_equal(scheduling.m_avoided[0].first, pthread_self()));
    EXPECT_EQ(scheduling.m_avoided[0].second, c.expectedCpu);
}

// A number in the environment wins over the setting, so "5" with setting 3 gives 5, and "-1" with
// setting 3 gives no pinning. Text that is not a number also gives none and does not fall back to
// 3, while an empty string counts as unset and leaves 2 in force. CPU 1024 lies just past the
// glibc mask, whose last CPU is 1023.
INSTANTIATE_TEST_SUITE_P(Sources, ModelThreadCpuChoice,
    ::testing::Values(ModelCpuCase { "noSetting", nullptr, -1, -1 },
        ModelCpuCase { "settingOnly", nullptr, 3, 3 },
        ModelCpuCase { "environmentOverSetting", "5", 3, 5 },
        ModelCpuCase { "environmentMinusOneTurnsPinningOff", "-1", 3, -1 },
        ModelCpuCase { "environmentNotANumberPinsNothing", "two", 3, -1 },
        ModelCpuCase { "emptyEnvironmentLeavesTheSetting", "", 2, 2 },
        ModelCpuCase { "settingBeyondTheMaskPinsNothing", nullptr, 1024, -1 }),
    [](const ::testing::TestParamInfo<ModelCpuCase>& info) { return info.param.name; });

// The CPU mask the model thread runs with, taken in its step-start hook.
cpu_set_t g_modelThreadCpus;
// The hook is a plain function pointer without context, so its result has to go into globals. The
// flag is set after the mask is written, and the test reads the mask only after seeing it.
std::atomic<bool> g_modelThreadSampled { false };

void SampleModelThreadCpus()
{
    // Samples only once, so later steps don't overwrite the mask while the test reads it.
    if (g_modelThreadSampled.load())
        return;
    pthread_getaffinity_np(pthread_self(), sizeof g_modelThreadCpus, &g_modelThreadCpus);
    g_modelThreadSampled.store(true);
}

// Uses the real kernel and not the recorder, and reads both masks while the model is alive.
TEST(ModelThreadCpuOnLinux, chosenCpuHoldsTheModelThreadAloneAndTheCallerLeavesIt)
{
    cpu_set_t callerBefore;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof callerBefore, &callerBefore), 0);
    // One CPU goes to the model thread, and the caller needs at least one other to move to.
    if (CPU_COUNT(&callerBefore) < 2)
        GTEST_SKIP() << "needs two CPUs";
    int chosen = CPU_SETSIZE - 1;
    // Searches down from the top. If the test may use CPUs 0 to 3, chosen ends at 3.
    while (chosen >= 0 && !CPU_ISSET(chosen, &callerBefore))
        --chosen; // the highest CPU the test may use
    setenv("QORV_MODEL_CPU", std::to_string(chosen).c_str(), 1);
    g_modelThreadSampled.store(false);
    TestModel::Reset();
    ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(harness.RegisterCallbacks(RTLD_DEFAULT));
    harness.Initialize(RunParameters(0.0), nullptr, nullptr, nullptr);
    // Set after Initialize and before Sim_Run, while the model is still stopped, so the first step
    // already takes the sample.
    harness.m_stepStartAction = &SampleModelThreadCpus;
    Sim_Run();
    while (!g_modelThreadSampled.load())
        std::this_thread::sleep_for(1ms);
    cpu_set_t callerAfter;
    pthread_getaffinity_np(pthread_self(), sizeof callerAfter, &callerAfter);
    Sim_Exit();
    harness.UnregisterCallbacks(RTLD_DEFAULT);
    unsetenv("QORV_MODEL_CPU");
    // The test thread goes on to run other tests, so it gets its full mask back.
    pthread_setaffinity_np(pthread_self(), sizeof callerBefore, &callerBefore);

    EXPECT_EQ(CPU_COUNT(&g_modelThreadCpus), 1);
    EXPECT_TRUE(CPU_ISSET(chosen, &g_modelThreadCpus));
    EXPECT_FALSE(CPU_ISSET(chosen, &callerAfter));
    // Exactly one CPU is taken away: a caller with four before has three now.
    EXPECT_EQ(CPU_COUNT(&callerAfter), CPU_COUNT(&callerBefore) - 1);
}

// These ask the real kernel; the environment switch is the one the tests normally run with.
class CThreadOnLinux : public ::testing::Test
{
protected:
    // Puts the switch back to "0", also after a test that removed it, so later tests make no
    // real-time requests.
    void TearDown() override { setenv("QORV_RT_PRIORITY", "0", 1); }
};

TEST_F(CThreadOnLinux, rtPriorityZero_skipsTheRequest)
{
    setenv("QORV_RT_PRIORITY", "0", 1);
    CThread thread;
    SchedulingProbe probe;
    ASSERT_TRUE(thread.Initialize(&ProbeBody, &probe, false, -1));
    Sample(thread, probe);
    EXPECT_EQ(probe.policy, SCHED_OTHER);
}

// Whether real-time scheduling is allowed depends on the machine, so the test first finds out and
// then expects either FIFO at 50 or 60 or the ordinary policy.
TEST_F(CThreadOnLinux, withoutTheSwitch_getsFifoAtTheRequestedPriorityOrRunsUnchanged)
{
    unsetenv("QORV_RT_PRIORITY");
    const bool granted = FifoGranted();
    for (bool high : { false, true }) {
        CThread thread;
        SchedulingProbe probe;
        ASSERT_TRUE(thread.Initialize(&ProbeBody, &probe, high, -1));
        Sample(thread, probe);
        if (granted) {
            EXPECT_EQ(probe.policy, SCHED_FIFO);
            EXPECT_EQ(probe.priority, high ? 60 : 50);
        } else {
            EXPECT_EQ(probe.policy, SCHED_OTHER);
        }
    }
}

// A new thread inherits the mask of its creator. That is why the thread with the refused CPU is
// compared with the test thread's own mask.
TEST_F(CThreadOnLinux, cpuPinsTheThread_andAnImpossibleCpuLeavesItUnpinned)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int lastAllowed = -1;
    // Ends with the highest permitted CPU, since CPU 0 may be closed to this process.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            lastAllowed = cpu;
    ASSERT_GE(lastAllowed, 0);

    CThread pinned;
    SchedulingProbe pinnedProbe;
    ASSERT_TRUE(pinned.Initialize(&ProbeBody, &pinnedProbe, false, lastAllowed));
    Sample(pinned, pinnedProbe);
    EXPECT_EQ(CPU_COUNT(&pinnedProbe.cpus), 1);
    EXPECT_TRUE(CPU_ISSET(lastAllowed, &pinnedProbe.cpus));

    CThread unpinned;
    SchedulingProbe unpinnedProbe;
    ASSERT_TRUE(unpinned.Initialize(&ProbeBody, &unpinnedProbe, false, 2000));
    Sample(unpinned, unpinnedProbe);
    EXPECT_TRUE(CPU_EQUAL(&unpinnedProbe.cpus, &allowed));
}

// The second call must be refused while the first thread lives, so its probe is never used. The
// restart gets a fresh probe because the first one already has its go and sampled flags set.
TEST(CThread, initializeWhileAlive_startsNothing)
{
    CThread thread;
    SchedulingProbe first;
    ASSERT_TRUE(thread.Initialize(&ProbeBody, &first, false, -1));
    SchedulingProbe second;
    EXPECT_FALSE(thread.Initialize(&ProbeBody, &second, false, -1));
    Sample(thread, first);
    // Once exited it may be started again.
    SchedulingProbe third;
    ASSERT_TRUE(thread.Initialize(&ProbeBody, &third, false, -1));
    Sample(thread, third);
}

// Helper thread on its own thread object, with the test model's root.
class HelperThreadTest : public ::testing::Test
{
protected:
    // The parameters, the root and the message callback must all be in place before the thread
    // starts, because its body may read them at once.
    void SetUp() override
    {
        TestModel::Reset();
        s_messages.clear();
        Sim_SetSimDisplayMsgCallBack(&Capture);
        // PostRun serves as task 0 because the test model counts its calls, which makes each
        // executed job visible. The tests rely on index 1 staying empty.
        m_root.m_helperTasks[0] = &RootSignalClass::PostRun;
        m_param.task_index = -1;
        m_param.run = &g_run_para;
        m_param.root = &m_root;
        ASSERT_TRUE(m_thread.Initialize(&HelperThreadFunction, &m_param, false, -1));
    }
    // The thread must be gone before the callback is removed and before the members it works on
    // are destroyed.
    void TearDown() override
    {
        m_thread.Exit();
        Sim_SetSimDisplayMsgCallBack(nullptr);
    }

    // A handshake through one flag: the index is written first, and the release store then
    // publishes both. Waiting for the flag to return to 0 means the helper is done with the index,
    // so the next job may overwrite it.
    void GiveJob(int32_t index, int32_t flag)
    {
        m_param.task_index = index;
        m_param.job.store(flag, std::memory_order_release);
        ASSERT_TRUE(WaitUntil([this] { return m_param.job.load() == 0; }));
    }

    // Static because the setter takes a plain function pointer. It runs on the helper thread while
    // the test thread may be reading, hence the mutex.
    static void Capture(const char* text, int, unsigned long, unsigned char)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_messages.emplace_back(text);
    }
    static std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_messages;
    }

    RootSignalClass m_root;
    HELPER_THREAD_PARAM_STRUCT m_param {};
    CThread m_thread;
    // Static so that Capture can reach them. They outlive each test, which is why SetUp clears the
    // list.
    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_messages;
};

// The state is checked right after each call without polling, so the control calls must return
// only once the thread has taken up the new state.
TEST_F(HelperThreadTest, startsStoppedAndMirrorsEachCommand)
{
    EXPECT_EQ(m_thread.State(), CThread::kStateStopped);
    m_thread.Run();
    EXPECT_TRUE(m_thread.IsRunning());
    m_thread.Pause();
    EXPECT_TRUE(m_thread.IsPaused());
    m_thread.Stop();
    EXPECT_EQ(m_thread.State(), CThread::kStateStopped);
    m_thread.Exit();
    EXPECT_EQ(m_thread.State(), CThread::kStateExited);
}

// One job each while stopped, running and paused, which gives three calls in all.
TEST_F(HelperThreadTest, jobFlagOneRunsTheTaskInAnyState)
{
    GiveJob(0, 1);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 1);
    m_thread.Run();
    GiveJob(0, 1);
    m_thread.Pause();
    GiveJob(0, 1);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 3);
}

// GiveJob returning shows that the flag was cleared, and the count of 0 shows that the task at
// index 0 was left alone.
TEST_F(HelperThreadTest, jobFlagTwoIsClearedWithoutRunningATask)
{
    GiveJob(0, 2);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 0);
}

// The flag must be cleared for a bad index too, or GiveJob would time out. Each job is finished
// before the next is given, so the messages have a fixed order.
TEST_F(HelperThreadTest, taskIndexWithoutATaskIsReportedAndDropped)
{
    GiveJob(5, 1);
    GiveJob(1, 1);
    GiveJob(-1, 1);
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 0);
    EXPECT_EQ(Messages(),
        (std::vector<std::string> { "Helper thread: no task at index 5",
            "Helper thread: no task at index 1", "Helper thread: no task at index -1" }));
}

} // namespace
