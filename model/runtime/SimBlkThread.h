#pragma once

#include "model/brivak_global.h"

// The block-thread interface of generated model code. Every task runs inline on the caller's
// thread, so the calls need no locking; the initialised flag is kept by the model thread.
using SimBlkThreadTask = void (*)(void* argument);

BRIVAK_EXPORT void Sim_BlkThread_Init();
BRIVAK_EXPORT void Sim_BlkThread_Clear();
// Not exported: whether a run is under way, for the runtime and its tests.
bool Sim_BlkThread_IsInitialized();
BRIVAK_EXPORT bool Sim_BlkThread_IsAnyFree(int thread);
BRIVAK_EXPORT bool Sim_BlkThread_IsAllFree();
// Runs task(argument) at once and returns 1.
BRIVAK_EXPORT int Sim_BlkThread_Run(SimBlkThreadTask task, void* argument, int thread);
// Copy or fill n elements (nothing when n < 1), in the slices a pool of two would take.
BRIVAK_EXPORT void Sim_BlkThread_Copy32(float* dst, float* src, int n);
BRIVAK_EXPORT void Sim_BlkThread_Copy64(double* dst, double* src, int n);
BRIVAK_EXPORT void Sim_BlkThread_Assign32(float* dst, float value, int n);
BRIVAK_EXPORT void Sim_BlkThread_Assign64(double* dst, double value, int n);
