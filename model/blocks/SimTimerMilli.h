#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// One-shot millisecond timer: Run answers true once the period has passed, until Reset. In
// real-time mode it reads the run clock; in counting mode each Run stands for one 1 ms model
// step, counted in 100 ms strides. Fields are public and in this order for generated model
// code. One object, one thread.
class BRIVAK_EXPORT SimTimerMilli
{
public:
    void Initialize(uint64_t period, uint8_t realTime);
    void Reset();
    bool Run();

    uint8_t m_realTime;
    uint64_t m_start; // run clock at the start, or the counted time
    uint64_t m_current; // last run clock reading, or calls since the counted time grew
    uint64_t m_period;
};
