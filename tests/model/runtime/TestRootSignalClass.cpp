/*
 * Supplies the root block that the runtime drives in these tests, with each phase reduced to
 * counting its calls in globals that a test can read. Reset clears those globals between tests,
 * while the root's own pre-run counter is cleared by Initialize instead. Run can also raise a
 * pause or stop request at a step the test has picked.
 */
#include "TestModel.h"
#include "model/root/RootSignalClass.h"

#include <cstring>

namespace TestModel {

std::atomic<int> g_initializeCalls { 0 };
std::atomic<int> g_preRunCalls { 0 };
std::atomic<int> g_runCalls { 0 };
std::atomic<int> g_plotStepCalls { 0 };
std::atomic<int> g_postRunCalls { 0 };
std::atomic<int> g_pauseAfterStep { 0 };
std::atomic<int> g_stopAfterStep { 0 };
std::vector<int> g_preRunCounts;
alignas(8) unsigned char g_control[16];
void* g_plotTarget = nullptr;
int g_plotKind = 0;

void Reset()
{
    g_initializeCalls = 0;
    g_preRunCalls = 0;
    g_runCalls = 0;
    g_plotStepCalls = 0;
    g_postRunCalls = 0;
    g_pauseAfterStep = 0;
    g_stopAfterStep = 0;
    g_preRunCounts.clear();
    std::memset(g_control, 0, sizeof g_control);
    g_plotTarget = nullptr;
    g_plotKind = 0;
}

} // namespace TestModel

using namespace TestModel;

void RootSignalClass::Initialize(const volatile BLOCK_CONSTRUCTOR_PARAM_STRUCT* param)
{
    m_constructorValue = uint32_t(param->value1);
    m_preRunCount = 0;
    ++g_initializeCalls;
}

void RootSignalClass::PreRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    ++m_preRunCount;
    // Records the member's value, so two pre-runs after one Initialize append 1 and then 2. The
    // vector has no lock: read it only when no pre-run can be under way.
    g_preRunCounts.push_back(m_preRunCount);
    ++g_preRunCalls;
}

void RootSignalClass::Run(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    // Steps count from 1, so a limit of 0 never matches. With g_pauseAfterStep at 3, only the
    // third call sets the request.
    const int step = ++g_runCalls;
    // Model code writes the run record's request bytes; the loop reads them after the step.
    if (step == g_pauseAfterStep.load())
        g_run_para.pause_req = 1;
    if (step == g_stopAfterStep.load())
        g_run_para.stop = 1;
}

void RootSignalClass::RunPlotStep(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    ++g_plotStepCalls;
}

void RootSignalClass::PostRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    ++g_postRunCalls;
}

void* RootSignalClass::GetInstCtrlDispDataPointer(unsigned id, int instance)
{
    // Only id 7 with instance 0 yields the control bytes; other pairs give null.
    return id == kControlId && instance == kControlInstance ? g_control : nullptr;
}

void RootSignalClass::SetPlotWindowPointer(unsigned, int, char* target, int kind)
{
    g_plotTarget = target;
    g_plotKind = kind;
}

void RootSignalClass::GroupCustomBlkData()
{
}
