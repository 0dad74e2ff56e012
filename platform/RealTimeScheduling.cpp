#include "platform/RealTimeScheduling.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sched.h>

namespace QorvPlatform {

namespace {

class LinuxRealTimeScheduling : public RealTimeScheduling
{
public:
    bool SetFifoPriority(pthread_t thread, int priority) override
    {
        if (!RealTimePriorityRequestsEnabled())
            return false;
        sched_param param {};
        int policy = 0;
        if (pthread_getschedparam(thread, &policy, &param) != 0)
            return false;
        param.sched_priority = priority;
        return pthread_setschedparam(thread, SCHED_FIFO, &param) == 0;
    }

    bool SetCpuAffinity(pthread_t thread, int cpu) override
    {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        if (cpu >= 0 && cpu < CPU_SETSIZE)
            CPU_SET(cpu, &mask);
        return pthread_setaffinity_np(thread, sizeof mask, &mask) == 0;
    }

    bool KeepOffCpu(pthread_t thread, int cpu) override
    {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        if (cpu < 0 || cpu >= CPU_SETSIZE
            || pthread_getaffinity_np(thread, sizeof mask, &mask) != 0)
            return false;
        CPU_CLR(cpu, &mask);
        if (CPU_COUNT(&mask) == 0)
            return false;
        return pthread_setaffinity_np(thread, sizeof mask, &mask) == 0;
    }
};

LinuxRealTimeScheduling g_linuxScheduling;
std::atomic<RealTimeScheduling*> g_activeScheduling { &g_linuxScheduling };

} // namespace

RealTimeScheduling& ActiveRealTimeScheduling()
{
    return *g_activeScheduling.load(std::memory_order_acquire);
}

void SetRealTimeSchedulingForTests(RealTimeScheduling* scheduling)
{
    g_activeScheduling.store(
        scheduling ? scheduling : &g_linuxScheduling, std::memory_order_release);
}

bool RealTimePriorityRequestsEnabled()
{
    const char* value = std::getenv("QORV_RT_PRIORITY");
    return !(value && std::strcmp(value, "0") == 0);
}

} // namespace QorvPlatform
