/*
 * Adapts the wake-up margin of a paced sleep and supplies the monotonic time that sleeps are
 * measured with.
 */
#include "model/runtime/PacedSleep.h"

#include <algorithm>
#include <ctime>

void PacedSleep::Observe(int64_t askedNs, int64_t tookNs)
{
    const int64_t late = tookNs - askedNs;
    if (late < 0)
        return; // woken early (a command): says nothing about the wake-up
    const int64_t wanted = std::clamp(late + kRoomNs, kFloorMarginNs, kCeilingMarginNs);
    // With the margin at 60000, a wake-up 70000 ns late lifts it to 85000 at once; a following one
    // 5000 ns late wants the 30000 floor and takes off only 55000 / 64 = 859. The minimum of 1
    // lets the margin still reach its target once the gap is below 64.
    if (wanted >= m_marginNs)
        m_marginNs = wanted;
    else
        m_marginNs -= std::max<int64_t>(1, (m_marginNs - wanted) / 64);
}

int64_t PacedSleep::NowNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}
