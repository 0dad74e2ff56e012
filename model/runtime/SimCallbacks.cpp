/*
 * Holds the function pointers through which the runtime and model code reach the application, with
 * one setter for each. Slots that the runtime calls itself start on a built-in function and go
 * back to it when their setter gets null, so the model loop calls them without a test. The others
 * start null and take what they are given. All are plain pointers without synchronisation, so
 * registration has to be over before the model thread starts reading them.
 */
#include "model/runtime/SimCallbacks.h"

#include "model/runtime/SpinWait.h"

#include <atomic>
#include <chrono>

namespace {

// Lets the model loop call its hooks on every step without a branch for an unregistered one.
void NoHook()
{
}

void DropMessage(const char*, int, unsigned long, unsigned char)
{
}

// Stands in for an unregistered run clock so that pacing still follows real time: the
// monotonic time since the last restart plus an offset, where sync folds the elapsed time into
// the offset and restart discards what has not been folded (so paused time drops out). Model
// code may call it from helper threads: a spin lock guards the state, and being trivially
// destructible it stays usable while the library unloads.
uint64_t FallbackElapsedTime(bool restart, bool sync)
{
    using Clock = std::chrono::steady_clock;
    static std::atomic_flag busy = ATOMIC_FLAG_INIT;
    // Set on the first call, so the time counts from there and not from the loading of the
    // library.
    static Clock::time_point timerStart = Clock::now();
    static uint64_t offsetNs = 0;

    while (busy.test_and_set(std::memory_order_acquire))
        SpinPause();
    // Read only once the lock is held: a time taken before waiting could lie before the timerStart
    // that another thread has just set, and the negative difference would wrap to a huge unsigned
    // value.
    const Clock::time_point now = Clock::now();
    uint64_t elapsedNs
        = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now - timerStart).count());
    // Example: after 5 ms of running, the first paused pass calls with restart and sync, and the
    // offset becomes 5 ms. Later paused passes and the first running one only restart, which drops
    // their time. A plain read 2 ms after that answers 7 ms.
    if (sync)
        offsetNs += elapsedNs;
    // Sync has to move the start as well, or the span just folded into the offset would be counted
    // again by the next call.
    if (restart || sync) {
        timerStart = now;
        elapsedNs = 0;
    }
    // Summed before the lock is released, since another thread may change the offset right after.
    const uint64_t result = offsetNs + elapsedNs;
    busy.clear(std::memory_order_release);
    return result;
}

// Slot, callback and fallback share one deduced type, so a fallback whose signature differs from
// its slot's does not compile.
template <typename Func> void StoreOrDefault(Func& slot, Func callback, Func fallback)
{
    slot = callback ? callback : fallback;
}

} // namespace

extern "C" {

// These initial values are constants, so the slots are usable before any constructor of a global
// object runs.
SimHookFunc Sim_PreSimFunc = &NoHook;
SimHookFunc Sim_PostSimFunc = &NoHook;
SimHookFunc Sim_TimeStepStartFunc = &NoHook;
SimHookFunc Sim_TimeStepEndFunc = &NoHook;
SimHookFunc Sim_PlotStepFunc = &NoHook;
// Null until registered, like the other slots set to nullptr here; model code has to test such a
// slot before it calls through it.
SimUpdatePlotFunc UpdatePlotData = nullptr;
SimGetImgDataFunc Sim_GetImgData = nullptr;
SimLoadFromElementDbFunc Sim_LoadFromElementDataBase = nullptr;
SimLoadFromArrayDbFunc Sim_LoadFromArrayDataBase = nullptr;
// A replacement has to answer nanoseconds and treat restart and sync alike: the model loop
// multiplies the answer by the pacing factor and subtracts it from model time in nanoseconds.
SimGetElapsedTimeFunc Sim_GetElapsedTime = &FallbackElapsedTime;
SimDisplayMsgFunc Sim_DisplayMsg = &DropMessage;
SimExprEvalToIntFunc Sim_ExprEvalToInt = nullptr;
SimExprEvalToFloatFunc Sim_ExprEvalToFloat = nullptr;
SimGetCamDataFunc Sim_GetCamData = nullptr;
SimAudioDataFunc Sim_GetAudSrcData = nullptr;
SimAudioDataFunc Sim_SetAudSinkData = nullptr;
SimAVFileControlFunc Sim_GetAVFileStart = nullptr;
SimAVFileControlFunc Sim_GetAVFileStop = nullptr;
SimAVFileDataFunc Sim_GetAVFileVideo = nullptr;
SimAVFileDataFunc Sim_GetAVFileAudio = nullptr;
SimChildProcInitFunc Sim_ChildProcInit = nullptr;
SimChildProcStartFunc Sim_ChildProcStart = nullptr;
SimChildProcStateFunc Sim_ChildProcState = nullptr;
SimChildProcReadFunc Sim_ChildProcReadStdout = nullptr;
SimChildProcReadFunc Sim_ChildProcReadStderr = nullptr;
SimChildProcDeleteFunc Sim_ChildProcDelete = nullptr;
SimGetSensorDataFunc Sim_GetSensorData = nullptr;
SimSetScene2DDataFunc Sim_SetScene2DData = nullptr;
SimSetTTSDataFunc Sim_SetTTSData = nullptr;
SimGetLocalIPsFunc Sim_GetLocalIPs = nullptr;
SimProcessSmsFunc Sim_ProcessSms = nullptr;
SimProcessSerialFunc Sim_ProcessSerial = nullptr;
SimProcessBleFunc Sim_ProcessBle = nullptr;

// Pointers the runtime calls itself fall back to their defaults when given null.
void Sim_SetPreSimFuncCallBack(SimHookFunc f)
{
    StoreOrDefault(Sim_PreSimFunc, f, &NoHook);
}
void Sim_SetPostSimFuncCallBack(SimHookFunc f)
{
    StoreOrDefault(Sim_PostSimFunc, f, &NoHook);
}
void Sim_SetTimeStepStartFuncCallBack(SimHookFunc f)
{
    StoreOrDefault(Sim_TimeStepStartFunc, f, &NoHook);
}
void Sim_SetTimeStepEndFuncCallBack(SimHookFunc f)
{
    StoreOrDefault(Sim_TimeStepEndFunc, f, &NoHook);
}
void Sim_SetPlotStepFuncCallBack(SimHookFunc f)
{
    StoreOrDefault(Sim_PlotStepFunc, f, &NoHook);
}
void Sim_SetGetElapsedTimeCallBack(SimGetElapsedTimeFunc f)
{
    // Going back to the built-in clock does not reset it: its start and offset stay as its last
    // call left them, until a restart drops the time since then.
    StoreOrDefault(Sim_GetElapsedTime, f, &FallbackElapsedTime);
}
void Sim_SetSimDisplayMsgCallBack(SimDisplayMsgFunc f)
{
    StoreOrDefault(Sim_DisplayMsg, f, &DropMessage);
}

// Pointers only model code calls are stored as given.
void Sim_SetUpdatePlotFunctionCallBack(SimUpdatePlotFunc f)
{
    // Null is accepted and takes the registration away again.
    UpdatePlotData = f;
}
void Sim_SetGetImgDataFunctionCallBack(SimGetImgDataFunc f)
{
    Sim_GetImgData = f;
}
void Sim_SetLoadFromElementDbCallBack(SimLoadFromElementDbFunc f)
{
    Sim_LoadFromElementDataBase = f;
}
void Sim_SetLoadFromArrayDbCallBack(SimLoadFromArrayDbFunc f)
{
    Sim_LoadFromArrayDataBase = f;
}
void Sim_SetSimExprEvalToIntCallBack(SimExprEvalToIntFunc f)
{
    Sim_ExprEvalToInt = f;
}
void Sim_SetSimExprEvalToFloatCallBack(SimExprEvalToFloatFunc f)
{
    Sim_ExprEvalToFloat = f;
}
void Sim_SetSimGetCamDataCallBack(SimGetCamDataFunc f)
{
    Sim_GetCamData = f;
}
void Sim_SetSimGetAudSrcDataCallBack(SimAudioDataFunc f)
{
    Sim_GetAudSrcData = f;
}
void Sim_SetSimSetAudSinkDataCallBack(SimAudioDataFunc f)
{
    Sim_SetAudSinkData = f;
}
void Sim_SetSimGetAVFileStartCallBack(SimAVFileControlFunc f)
{
    Sim_GetAVFileStart = f;
}
void Sim_SetSimGetAVFileStopCallBack(SimAVFileControlFunc f)
{
    Sim_GetAVFileStop = f;
}
void Sim_SetSimGetAVFileVideoCallBack(SimAVFileDataFunc f)
{
    Sim_GetAVFileVideo = f;
}
void Sim_SetSimGetAVFileAudioCallBack(SimAVFileDataFunc f)
{
    Sim_GetAVFileAudio = f;
}
void Sim_SetSimChildProcInitCallBack(SimChildProcInitFunc f)
{
    Sim_ChildProcInit = f;
}
void Sim_SetSimChildProcStartCallBack(SimChildProcStartFunc f)
{
    Sim_ChildProcStart = f;
}
void Sim_SetSimChildProcStateCallBack(SimChildProcStateFunc f)
{
    Sim_ChildProcState = f;
}
void Sim_SetSimChildProcReadStdoutCallBack(SimChildProcReadFunc f)
{
    Sim_ChildProcReadStdout = f;
}
void Sim_SetSimChildProcReadStderrCallBack(SimChildProcReadFunc f)
{
    Sim_ChildProcReadStderr = f;
}
void Sim_SetSimChildProcDeleteCallBack(SimChildProcDeleteFunc f)
{
    Sim_ChildProcDelete = f;
}
void Sim_SetSimGetSensorDataCallBack(SimGetSensorDataFunc f)
{
    Sim_GetSensorData = f;
}
void Sim_SetSimSetScene2DDataCallBack(SimSetScene2DDataFunc f)
{
    Sim_SetScene2DData = f;
}
void Sim_SetSimSetTTSDataCallBack(SimSetTTSDataFunc f)
{
    Sim_SetTTSData = f;
}
void Sim_SetSimGetLocalIPsCallBack(SimGetLocalIPsFunc f)
{
    Sim_GetLocalIPs = f;
}
void Sim_SetSimProcessSmsCallBack(SimProcessSmsFunc f)
{
    Sim_ProcessSms = f;
}
void Sim_SetSimProcessSerialCallBack(SimProcessSerialFunc f)
{
    Sim_ProcessSerial = f;
}
void Sim_SetSimProcessBleCallBack(SimProcessBleFunc f)
{
    Sim_ProcessBle = f;
}

} // extern "C"
