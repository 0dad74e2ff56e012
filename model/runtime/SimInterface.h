#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// The model interface through which the application drives the one model of the process.
// The control calls run on the application's GUI thread and spin there until the model thread
// acknowledges; Sim_GetControlDataPointer writes model memory from the caller's thread.

// Length of the two path buffers, terminating NUL included.
constexpr int kSimPathBufferSize = 1024;

// Data type codes of model variables for Sim_GetControlDataPointer.
enum SimDataType : int {
    kSimFloat32 = 3,
    kSimFloat64 = 4,
    kSimNoType = 5,
    kSimInt16 = 6,
    kSimInt32 = 7,
    kSimInt64 = 8,
    kSimInt8 = 9
};

extern "C" {

// Stores the paths (cut to 1023 characters; null leaves a buffer empty) and the main widget,
// starts the model thread and returns once it has prepared the first run. While the model
// thread is alive a further call changes nothing and reports a warning.
BRIVAK_EXPORT void Sim_Initialize(uint64_t timeStep, uint64_t plotStep, uint64_t endTime,
    uint64_t plotPoints, void* mainWidget, const char* deployPath, const char* projectPath,
    double realTimeFactor);
BRIVAK_EXPORT void Sim_Run();
BRIVAK_EXPORT void Sim_Pause();
BRIVAK_EXPORT void Sim_Stop();
BRIVAK_EXPORT void Sim_Exit();
BRIVAK_EXPORT bool Sim_IsRunning();
BRIVAK_EXPORT bool Sim_IsPaused();
BRIVAK_EXPORT bool Sim_IsStopped();
// Model time in ns minus one step: -10000 before the first step of a run.
BRIVAK_EXPORT int64_t Sim_CurrentTimeStep();
// Address of a model variable (or null). With `write` set and an address found, stores the
// value by type: floats as they are, integers truncated toward zero and saturated at the
// type's limits (NaN stores 0); type 5 and unknown codes store nothing.
BRIVAK_EXPORT void* Sim_GetControlDataPointer(
    uint32_t id, int instance, bool write, int type, float value);
// Hands a plot target to the model; it comes back with its kind in UpdatePlotData.
BRIVAK_EXPORT void Sim_SetPlotWindowPointer(uint32_t id, int instance, void* target, int kind);

} // extern "C"

// For generated model code, under ordinary C++ names.
BRIVAK_EXPORT void* GetMainProgramWidget();
BRIVAK_EXPORT char* GetQorvDeployPath();
BRIVAK_EXPORT char* GetProjectPath();
BRIVAK_EXPORT int64_t GetCurrentTimeStep();
BRIVAK_EXPORT void* GetRootClassInstCtrlDispDataPointer(unsigned id, int instance);
BRIVAK_EXPORT void SetRootClassPlotWindowPointer(unsigned id, int instance, char* target, int kind);
