/*
 * Runs block tasks on the calling thread and copies or fills arrays slice by slice, through two
 * templates that the float and double calls share. The flag is set as the model loop starts a run
 * and cleared as it ends one.
 */
#include "model/runtime/SimBlkThread.h"

#include <algorithm>
#include <cstring>

namespace {

bool g_blockThreadsInitialized = false;

int SliceLength(int n)
{
    // Half of 1 would be 0, and the loops below would then never advance. An odd count leaves a
    // short third slice: n = 5 gives 2, 2 and 1, the last cut by the min.
    return n == 1 ? 1 : n / 2;
}

template <typename T> void CopyInSlices(T* dst, const T* src, int n)
{
    if (n < 1)
        return;
    const int slice = SliceLength(n);
    // memcpy needs source and destination that do not overlap.
    for (int first = 0; first < n; first += slice)
        std::memcpy(dst + first, src + first, sizeof(T) * size_t(std::min(slice, n - first)));
}

template <typename T> void AssignInSlices(T* dst, T value, int n)
{
    if (n < 1)
        return;
    const int slice = SliceLength(n);
    for (int first = 0; first < n; first += slice)
        std::fill_n(dst + first, std::min(slice, n - first), value);
}

} // namespace

void Sim_BlkThread_Init()
{
    g_blockThreadsInitialized = true;
}

void Sim_BlkThread_Clear()
{
    g_blockThreadsInitialized = false;
}

bool Sim_BlkThread_IsInitialized()
{
    return g_blockThreadsInitialized;
}

// No pool exists, so no thread is ever free to take a task, and none is ever busy either: hence
// false here and true below.
bool Sim_BlkThread_IsAnyFree(int)
{
    return false;
}

bool Sim_BlkThread_IsAllFree()
{
    return true;
}

int Sim_BlkThread_Run(SimBlkThreadTask task, void* argument, int)
{
    // The task has finished when this returns, so the argument need only live as long as the call.
    task(argument);
    return 1;
}

void Sim_BlkThread_Copy32(float* dst, float* src, int n)
{
    CopyInSlices(dst, src, n);
}

void Sim_BlkThread_Copy64(double* dst, double* src, int n)
{
    CopyInSlices(dst, src, n);
}

void Sim_BlkThread_Assign32(float* dst, float value, int n)
{
    AssignInSlices(dst, value, n);
}

void Sim_BlkThread_Assign64(double* dst, double value, int n)
{
    AssignInSlices(dst, value, n);
}
