/*
 * Connects the application and generated model code to the one model of the process.
 * Sim_Initialize stores the paths, the widget and g_th_param and only then starts the model
 * thread, which gets a pointer to that global. Control and state calls go straight to
 * g_main_thread, while variable addresses and plot targets go through g_rootsig_obj.
 */
#include "model/runtime/SimInterface.h"

#include "model/runtime/MainThread.h"
#include "model/runtime/ModelThreadCpu.h"
#include "model/runtime/SimCallbacks.h"
#include "platform/RealTimeScheduling.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

char g_deployPath[kSimPathBufferSize];
char g_projectPath[kSimPathBufferSize];
void* g_mainWidget = nullptr;

// The buffer must hold kSimPathBufferSize bytes. It is emptied first, so null text leaves an empty
// string, not the previous path.
void StorePath(char* buffer, const char* text)
{
    buffer[0] = '\0';
    if (!text)
        return;
    // The bounded scan stops at 1023 characters, which leaves room for the NUL.
    const size_t length = strnlen(text, kSimPathBufferSize - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Float to integer, truncated toward zero; out-of-range values take the nearest limit and NaN
// gives 0, where a plain conversion would be undefined.
template <typename Int> Int SaturatingTruncate(float value)
{
    if (std::isnan(value))
        return 0;
    const double wide = value;
    constexpr double lowest = double(std::numeric_limits<Int>::min());
    if (wide <= lowest)
        return std::numeric_limits<Int>::min();
    // The maximum may not be exact in double: 2^63 - 1 rounds up to 2^63. Negating the exact
    // lowest gives the first value out of range, so for int8_t 127.9 still truncates to 127 and
    // 128 saturates.
    if (wide >= -lowest)
        return std::numeric_limits<Int>::max();
    return Int(wide);
}

template <typename T> void Store(void* address, T value)
{
    // Copying bytes puts no demand on the alignment of the target, which must have room for
    // sizeof(T) bytes.
    std::memcpy(address, &value, sizeof value);
}

void StoreTyped(void* address, int type, float value)
{
    switch (type) {
    case kSimFloat32:
        Store(address, value);
        break;
    case kSimFloat64:
        Store(address, double(value));
        break;
    case kSimInt16:
        Store(address, SaturatingTruncate<int16_t>(value));
        break;
    case kSimInt32:
        Store(address, SaturatingTruncate<int32_t>(value));
        break;
    case kSimInt64:
        Store(address, SaturatingTruncate<int64_t>(value));
        break;
    case kSimInt8:
        Store(address, SaturatingTruncate<int8_t>(value));
        break;
    default:
        break;
    }
}

} // namespace

void Sim_Initialize(uint64_t timeStep, uint64_t plotStep, uint64_t endTime, uint64_t plotPoints,
    void* mainWidget, const char* deployPath, const char* projectPath, double realTimeFactor)
{
    // The model thread reads the paths and the parameters; a second thread on the same thread
    // object would run a second model loop on the one model.
    if (g_main_thread.IsAlive()) {
        Sim_DisplayMsg("Sim_Initialize: the model is already started; call ignored.", 2, 0, 0);
        return;
    }
    StorePath(g_deployPath, deployPath);
    StorePath(g_projectPath, projectPath);
    g_mainWidget = mainWidget;
    g_th_param
        = MAIN_THREAD_PARAM_STRUCT { endTime, timeStep, plotStep, plotPoints, realTimeFactor };
    // With the pacing setting the model thread spins on a CPU of its own: the calling (GUI)
    // thread, and the threads it starts later, keep off it.
    const int cpu = ModelThreadCpu();
    // A negative number means there is no CPU to keep off, and the calling thread is left as it
    // is.
    if (cpu >= 0)
        QorvPlatform::ActiveRealTimeScheduling().KeepOffCpu(pthread_self(), cpu);
    if (!g_main_thread.Initialize(&MainThreadFunction, &g_th_param, false, cpu))
        Sim_DisplayMsg("Sim_Initialize: cannot start the model thread.", 3, 0, 0);
}

void Sim_Run()
{
    g_main_thread.Run();
}
void Sim_Pause()
{
    g_main_thread.Pause();
}
void Sim_Stop()
{
    g_main_thread.Stop();
}
void Sim_Exit()
{
    g_main_thread.Exit();
}
bool Sim_IsRunning()
{
    return g_main_thread.IsRunning();
}
bool Sim_IsPaused()
{
    return g_main_thread.IsPaused();
}
bool Sim_IsStopped()
{
    return g_main_thread.IsStopped();
}

int64_t Sim_CurrentTimeStep()
{
    // model_time counts 10-microsecond units, so the factor 10000 gives nanoseconds: 3 units read
    // 20000. The cast comes first to make the subtraction signed.
    return int64_t(g_run_para.model_time * 10000) - 10000;
}

void* Sim_GetControlDataPointer(uint32_t id, int instance, bool write, int type, float value)
{
    void* address = g_rootsig_obj.GetInstCtrlDispDataPointer(id, instance);
    // The address is returned even if the type code made StoreTyped write nothing.
    if (address && write)
        StoreTyped(address, type, value);
    return address;
}

void Sim_SetPlotWindowPointer(uint32_t id, int instance, void* target, int kind)
{
    g_rootsig_obj.SetPlotWindowPointer(id, instance, static_cast<char*>(target), kind);
}

void* GetMainProgramWidget()
{
    return g_mainWidget;
}
char* GetQorvDeployPath()
{
    // Hands out the buffer itself, so the text behind a kept pointer changes when a later
    // Sim_Initialize is accepted.
    return g_deployPath;
}
char* GetProjectPath()
{
    return g_projectPath;
}
int64_t GetCurrentTimeStep()
{
    return Sim_CurrentTimeStep();
}

void* GetRootClassInstCtrlDispDataPointer(unsigned id, int instance)
{
    return g_rootsig_obj.GetInstCtrlDispDataPointer(id, instance);
}

void SetRootClassPlotWindowPointer(unsigned id, int instance, char* target, int kind)
{
    g_rootsig_obj.SetPlotWindowPointer(id, instance, target, kind);
}
