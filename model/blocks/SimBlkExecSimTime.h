#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Runs a block once per period of time (microseconds): first at the start-count-th call, then
// `delay` calls after every period boundary. In real-time mode the period is measured on the
// run clock; in counting mode each call stands for one 1 ms model step. Fields are public and
// in this order for generated model code. One object, one thread.
class BRIVAK_EXPORT SimBlkExecSimTime
{
public:
    void Initialize(uint32_t startCount, uint64_t period, uint32_t delay, uint8_t realTime);
    // True when the block executes in this step.
    bool Run();

    uint32_t m_startCount;
    uint32_t m_delay;
    uint32_t m_count;
    int32_t m_countdown;
    uint8_t m_realTime;
    uint64_t m_mark; // run clock at the last boundary, or microseconds counted since
    uint64_t m_current; // last run clock reading; 1 when counting
    uint64_t m_period;
};
