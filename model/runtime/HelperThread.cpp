#include "model/runtime/HelperThread.h"

#include "model/root/RootSignalClass.h"
#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SpinWait.h"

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

} // namespace

int HelperThreadFunction(CTHREAD_PARAM* param)
{
    auto* job = static_cast<HELPER_THREAD_PARAM_STRUCT*>(param->user);
    std::atomic<int32_t>& state = *param->state;
    std::atomic<int32_t>& command = *param->command;
    GLOBAL_RUN_PARAM_STRUCT* run = job->run;
    RootSignalClass* root = job->root;
    command.store(CThread::kCommandStop, std::memory_order_relaxed);
    state.store(CThread::kStateStopped, std::memory_order_release);

    for (;;) {
        const int32_t current = command.load(std::memory_order_acquire);
        if (current == CThread::kCommandExit) {
            state.store(CThread::kStateExited, std::memory_order_release);
            return 0;
        }
        if (current >= CThread::kCommandRun && current <= CThread::kCommandStop)
            state.store(current, std::memory_order_release);

        const int32_t flag = job->job.load(std::memory_order_acquire);
        if (flag == 1)
            RunHelperTask(*job, root, run);
        if (flag != 0)
            job->job.store(0, std::memory_order_release);
        SpinPause();
    }
}
