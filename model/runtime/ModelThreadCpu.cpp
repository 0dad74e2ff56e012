#include "model/runtime/ModelThreadCpu.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

constexpr int kMaxCpu = 1023; // the affinity mask holds 1024 CPUs

std::atomic<int> g_settingCpu { -1 };

int Checked(long cpu)
{
    return cpu >= 0 && cpu <= kMaxCpu ? int(cpu) : -1;
}

// -2 when the variable is unset or empty; -1 when it names no CPU (then nothing is pinned).
int CpuFromEnvironment()
{
    const char* text = std::getenv("QORV_MODEL_CPU");
    if (!text || !*text)
        return -2;
    char* end = nullptr;
    errno = 0;
    const long cpu = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return -1;
    return Checked(cpu);
}

} // namespace

void Sim_SetModelThreadCpu(int cpu)
{
    g_settingCpu.store(Checked(cpu), std::memory_order_relaxed);
}

int ModelThreadCpu()
{
    const int fromEnvironment = CpuFromEnvironment();
    return fromEnvironment != -2 ? fromEnvironment : g_settingCpu.load(std::memory_order_relaxed);
}
