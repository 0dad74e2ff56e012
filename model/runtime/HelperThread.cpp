#include "model/runtime/HelperThread.h"

#include "model/root/RootSignalClass.h"
#include "model/runtime/ModelThreadWaits.h"
#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SpinWait.h"
#include "model/runtime/WordWait.h"

#include <cstdio>

namespace {

// Runs the task the job names; an index outside the root's table (or an empty entry) is
// reported and dropped instead of calling through a wild pointer.
void RunHelperTask(
    const HELPER_THREAD_PARAM_STRUCT& job, RootSignalClass* root, GLOBAL_RUN_PARAM_STRUCT* run)
{
    const int32_t index = job.task_index;
    if (index < 0 || index >= RootSignalClass::kHelperTaskCount || !root->m_helperTasks[index]) {
        char text[64];
        std::snprintf(text, sizeof text, "Helper thread: no task at index %d", int(index));
        Sim_DisplayMsg(text, 3, 0, 0);
        return;
    }
    (root->*(root->m_helperTasks[index]))(run);
}

// While paused or stopped a helper looks for a job this often; no step runs then, so none is
// handed out, and a command wakes it at once.
constexpr int64_t kIdleLookNs = 1000000;

void PublishState(std::atomic<int32_t>& state, int32_t value)
{
    state.store(value, std::memory_order_release);
    WordWait::WakeAll(state);
}

} // namespace

int HelperThreadFunction(CTHREAD_PARAM* param)
{
    auto* job = static_cast<HELPER_THREAD_PARAM_STRUCT*>(param->user);
    std::atomic<int32_t>& state = *param->state;
    std::atomic<int32_t>& command = *param->command;
    GLOBAL_RUN_PARAM_STRUCT* run = job->run;
    RootSignalClass* root = job->root;
    const bool spins = ModelThreadSpins();
    command.store(CThread::kCommandStop, std::memory_order_relaxed);
    PublishState(state, CThread::kStateStopped);
    int32_t shown = CThread::kStateStopped; // the state as this thread last wrote it

    for (;;) {
        const int32_t current = command.load(std::memory_order_acquire);
        if (current == CThread::kCommandExit) {
            PublishState(state, CThread::kStateExited);
            return 0;
        }
        if (current >= CThread::kCommandRun && current <= CThread::kCommandStop && current != shown)
            PublishState(state, shown = current);

        const int32_t flag = job->job.load(std::memory_order_acquire);
        if (flag == 1)
            RunHelperTask(*job, root, run);
        if (flag != 0)
            job->job.store(0, std::memory_order_release);
        // Running, a helper serves the steps' jobs at once; paused or stopped it rests.
        if (spins || shown == CThread::kStateRunning || flag != 0)
            SpinPause();
        else
            WordWait::SleepWhile(command, current, kIdleLookNs);
    }
}
