/*
 * Times one period by the run clock or by counting Run calls, as Initialize selects.
 */
#include "model/blocks/SimTimerMilli.h"

#include "model/blocks/BlockTiming.h"

namespace {
constexpr uint64_t kCountingStride = 100; // calls (ms) per growth of the counted time
}

void SimTimerMilli::Initialize(uint64_t period, uint8_t realTime)
{
    m_realTime = realTime;
    m_period = period;
    Reset();
}

void SimTimerMilli::Reset()
{
    m_start = m_realTime != 0 ? BlockTiming::Milliseconds() : 1;
    m_current = m_start;
}

bool SimTimerMilli::Run()
{
    if (m_realTime != 0) {
        m_current = BlockTiming::Milliseconds();
        return m_current - m_start > m_period;
    }
    // Counting from 1, every hundredth call gets here and adds 100: m_start goes 1, 101, 201, 301,
    // so a period of 250 ends at call 300.
    if (++m_current > kCountingStride) {
        m_start += kCountingStride;
        m_current = 1;
    }
    return m_start > m_period;
}
