// The six child-process callbacks as model code calls them: from the model thread in a real run
// of the model runtime, through the application's callbacks, the bridge context and the process
// kind's handles.
#include "ProcessTestSupport.h"
#include "app/bridge/BridgeContext.h"
#include "app/bridge/ModelBridge.h"
#include "app/bridge/RunClock.h"
#include "app/bridge/RunHooks.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/process/ProcessService.h"
#include "app/devices/process/SimChildProcess.h"
#include "model/runtime/SimCallbacks.h"

#include <QWidget>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace ProcessTest;

namespace {

// Runs the test's step on the model thread at every step start.
class StepHooks : public RunHooks
{
public:
    void SimPreSimFunc() override { }
    void SimPostSimFunc() override { }
    void SimTimeStepStartFunc() override
    {
        if (std::function<bool()>* step = m_step.load(std::memory_order_acquire))
            if (!m_done.load(std::memory_order_relaxed) && (*step)())
                m_done.store(true, std::memory_order_release);
    }
    void SimTimeStepEndFunc() override { }
    void SimPlotStepFunc() override { }

    std::atomic<std::function<bool()>*> m_step { nullptr };
    std::atomic<bool> m_done { false };
};

class ChildProcessRun : public Folders
{
protected:
    void SetUp() override
    {
        Folders::SetUp();
        m_context.timeDivisor = m_run.time_divisor;
        m_context.clock = &m_clock;
        m_context.devices = &m_hub;
        m_context.hooks = &m_hooks;
        m_run.time_step = 1000000;
        m_run.plot_step = 1000000;
        m_clock.Reset();
        BrivakInitialize(m_run, nullptr, &m_context);
    }
    void TearDown() override
    {
        SimExit();
        BridgeContextSlot::Detach(&m_context);
        m_hub.ReleaseModelObjects();
        Folders::TearDown();
    }

    // Runs `step` on the model thread at each step until it answers true; false when that did
    // not happen within the wait.
    bool OnModelThread(std::function<bool()> step)
    {
        m_hooks.m_done.store(false);
        m_hooks.m_step.store(&step, std::memory_order_release);
        SimRun();
        const bool done = WaitUntil([&] { return m_hooks.m_done.load(std::memory_order_acquire); });
        SimStop();
        m_hooks.m_step.store(nullptr, std::memory_order_release);
        return done;
    }

    SIM_PANEL_PARAM m_run;
    RunClock m_clock;
    QWidget m_window;
    DeviceServices m_hub { &m_window };
    StepHooks m_hooks;
    BridgeContext m_context;
};

// What the model saw, written on the model thread and read after the run.
struct Seen
{
    std::vector<int> states;
    std::string out;
    std::string err;
    bool started = false;
};

TEST_F(ChildProcessRun, theModelStartsPollsReadsAndDeletesAProgram)
{
    void* handle = nullptr;
    Seen seen;
    const bool done = OnModelThread([&] {
        if (!handle) {
            handle = Sim_ChildProcInit("/bin/sh", nullptr, '#',
                "-c#echo from-stdout; echo from-stderr >&2; sleep 0.2", nullptr, false);
            seen.started = Sim_ChildProcStart(handle, 3000, false);
            return false;
        }
        const int state = Sim_ChildProcState(handle);
        if (seen.states.empty() || seen.states.back() != state)
            seen.states.push_back(state);
        char buffer[64];
        seen.out.append(buffer, size_t(Sim_ChildProcReadStdout(handle, buffer, sizeof buffer)));
        seen.err.append(buffer, size_t(Sim_ChildProcReadStderr(handle, buffer, sizeof buffer)));
        if (state != 2 || seen.out.empty() || seen.err.empty())
            return false;
        Sim_ChildProcDelete(handle);
        return true;
    });
    ASSERT_TRUE(done);
    EXPECT_TRUE(seen.started);
    EXPECT_EQ(seen.out, "from-stdout\n");
    EXPECT_EQ(seen.err, "from-stderr\n");
    ASSERT_FALSE(seen.states.empty());
    EXPECT_EQ(seen.states.back(), 2);
    for (int state : seen.states)
        EXPECT_TRUE(state == 0 || state == 1 || state == 2) << state;
    EXPECT_EQ(m_hub.Processes().Count(), 0u);
    m_hub.Refresh(); // the deleted object is released on the GUI thread
    EXPECT_EQ(m_hub.Processes().DeletedCount(), 0u);

    // The deleted handle is refused from then on, said once.
    int refused = -1;
    ASSERT_TRUE(OnModelThread([&] {
        refused = Sim_ChildProcState(handle);
        char buffer[4];
        refused += Sim_ChildProcReadStdout(handle, buffer, 4);
        Sim_ChildProcDelete(handle);
        return true;
    }));
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(Messages().contains(
        "2 A child-process call with an unknown or deleted handle was refused"));
}

// The model's calls return at once: with the start held back on the worker, the state right
// after the start is "starting", and the model goes on stepping meanwhile.
TEST_F(ChildProcessRun, theModelsCallsNeverWaitForTheWorker)
{
    SimChildProcess::SetStartDelayForTests(800);
    void* handle = nullptr;
    std::vector<int> states;
    int steps = 0;
    const bool done = OnModelThread([&] {
        if (!handle) {
            handle = Sim_ChildProcInit("/bin/sh", nullptr, '#', "-c#sleep 5", nullptr, false);
            Sim_ChildProcStart(handle, 3000, false);
            states.push_back(Sim_ChildProcState(handle));
            return false;
        }
        ++steps;
        const int state = Sim_ChildProcState(handle);
        if (state != states.back())
            states.push_back(state);
        return state == 1;
    });
    SimChildProcess::SetStartDelayForTests(0);
    ASSERT_TRUE(done);
    EXPECT_EQ(states, (std::vector<int> { 0, 1 }));
    EXPECT_GT(steps, 100) << "the model kept stepping while the start was held back";
}

TEST_F(ChildProcessRun, aMissingProgramGivesAnUnusableHandle)
{
    void* handle = nullptr;
    int state = 0;
    bool started = true;
    ASSERT_TRUE(OnModelThread([&] {
        handle = Sim_ChildProcInit("no-such-tool", nullptr, ';', nullptr, nullptr, false);
        started = Sim_ChildProcStart(handle, 100, false);
        state = Sim_ChildProcState(handle);
        return true;
    }));
    EXPECT_NE(handle, nullptr);
    EXPECT_FALSE(started);
    EXPECT_EQ(state, -2);
    EXPECT_TRUE(Messages().contains("3 Cannot find process file - no-such-tool"));
}

TEST_F(ChildProcessRun, programsTheModelLeftAreEndedAtCleanUp)
{
    std::string out;
    void* handle = nullptr;
    ASSERT_TRUE(OnModelThread([&] {
        if (!handle) {
            handle = Sim_ChildProcInit(
                "/bin/sh", nullptr, '#', "-c#echo $$; exec sleep 30", nullptr, false);
            Sim_ChildProcStart(handle, 3000, false);
        }
        char buffer[32];
        out.append(buffer, size_t(Sim_ChildProcReadStdout(handle, buffer, sizeof buffer)));
        return out.find('\n') != std::string::npos;
    }));
    const qint64 pid = QByteArray::fromStdString(out).trimmed().toLongLong();
    ASSERT_TRUE(ProcessAlive(pid));
    SimExit();
    m_hub.ReleaseModelObjects();
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_EQ(m_hub.Processes().Count(), 0u);
}

} // namespace
