/*
 * Times one period by the run clock or by counting calls: counting starts at 1 and adds 1000 per
 * Run, so a period of 3000 ends at the third call, 3001 > 3000.
 */
#include "model/blocks/SimTimerMicro.h"

#include "model/blocks/BlockTiming.h"

namespace {
constexpr uint64_t kMicrosPerCall = 1000; // one 1 ms model step
}

void SimTimerMicro::Initialize(uint64_t period, uint8_t realTime)
{
    m_realTime = realTime;
    m_period = period;
    Reset();
}

void SimTimerMicro::Reset()
{
    m_start = m_realTime != 0 ? BlockTiming::Microseconds() : 1;
    m_current = m_start;
}

bool SimTimerMicro::Run()
{
    if (m_realTime != 0) {
        m_current = BlockTiming::Microseconds();
        return m_current - m_start > m_period;
    }
    m_start += kMicrosPerCall;
    return m_start > m_period;
}
