/*
 * Counts calls to decide when a block executes: Run first counts up to the start count, then
 * restarts the count at each interval boundary and arms the countdown that decides the later
 * executions.
 */
#include "model/blocks/SimBlkExecInterval.h"

#include "model/blocks/BlockTiming.h"

void SimBlkExecInterval::Initialize(uint32_t startCount, uint32_t interval, uint32_t delay)
{
    m_startCount = startCount;
    m_interval = interval;
    m_delay = delay;
    m_count = 0;
    m_countdown = -1;
}

bool SimBlkExecInterval::Run()
{
    ++m_count;
    if (m_startCount != 0) {
        if (m_count != m_startCount)
            return false;
        m_startCount = 0;
        m_count = 0;
        return true;
    }
    if (m_count == m_interval) {
        m_count = 0;
        m_countdown = BlockTiming::CountdownOf(m_delay);
    }
    return BlockTiming::StepCountdown(m_countdown);
}
