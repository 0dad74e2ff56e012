#pragma once

#include <pthread.h>

// Real-time scheduling of the model runtime's threads: SCHED_FIFO priorities and CPU
// affinity. The Linux implementation asks the kernel; a refused request leaves the thread as
// it was. QORV_RT_PRIORITY=0 in the environment skips the priority request altogether (tests
// and shared machines set it). Tests install a double to see what was asked. The installed
// object is read by any thread; install it only while no thread object is being started.
namespace QorvPlatform {

class RealTimeScheduling
{
public:
    virtual ~RealTimeScheduling() = default;
    // Asks for SCHED_FIFO at the priority; true when the thread now runs with it.
    virtual bool SetFifoPriority(pthread_t thread, int priority) = 0;
    // Pins the thread to one CPU; a cpu outside 0..1023 sets an empty mask, which the kernel
    // refuses. True when the affinity was set.
    virtual bool SetCpuAffinity(pthread_t thread, int cpu) = 0;
    // Takes one CPU out of the thread's current mask, so that it never shares the core a
    // spinning thread is pinned to. Refused (false) when the mask would be left empty.
    virtual bool KeepOffCpu(pthread_t thread, int cpu) = 0;
};

// The implementation in use: the Linux one unless a test installed another.
RealTimeScheduling& ActiveRealTimeScheduling();

// Test double hook: later requests go to `scheduling`; null restores the Linux implementation.
void SetRealTimeSchedulingForTests(RealTimeScheduling* scheduling);

// False when QORV_RT_PRIORITY is set to 0.
bool RealTimePriorityRequestsEnabled();

} // namespace QorvPlatform
