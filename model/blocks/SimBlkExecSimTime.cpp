/*
 * Decides on each call whether a block executes. Once the start count is reached, m_mark measures
 * the running period; passing m_period restarts it and arms the countdown, which is handed to
 * StepCountdown in the same call.
 */
#include "model/blocks/SimBlkExecSimTime.h"

#include "model/blocks/BlockTiming.h"

namespace {

constexpr uint64_t kMicrosPerCall = 1000; // one 1 ms model step

// Mark and current from the run clock (real time) or back to 1 (counting).
void Restart(SimBlkExecSimTime& exec)
{
    exec.m_mark = exec.m_realTime != 0 ? BlockTiming::Microseconds() : 1;
    exec.m_current = exec.m_mark;
}

} // namespace

void SimBlkExecSimTime::Initialize(
    uint32_t startCount, uint64_t period, uint32_t delay, uint8_t realTime)
{
    m_startCount = startCount;
    m_period = period;
    m_delay = delay;
    m_realTime = realTime;
    m_count = 0;
    m_countdown = -1;
    Restart(*this);
}

bool SimBlkExecSimTime::Run()
{
    if (m_startCount != 0) {
        if (++m_count != m_startCount)
            return false;
        m_startCount = 0;
        m_count = 0;
        Restart(*this);
        return true;
    }
    if (m_realTime != 0) {
        m_current = BlockTiming::Microseconds();
        if (m_current - m_mark > m_period) {
            Restart(*this);
            m_countdown = BlockTiming::CountdownOf(m_delay);
        }
    } else {
        // The mark starts at 1 so that the strict comparison hits on the exact call: with a period
        // of 5000 the fifth call brings it to 5001.
        m_mark += kMicrosPerCall;
        if (m_mark > m_period) {
            Restart(*this);
            m_countdown = BlockTiming::CountdownOf(m_delay);
        }
    }
    return BlockTiming::StepCountdown(m_countdown);
}
