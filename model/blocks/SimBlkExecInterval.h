#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Runs a block every interval-th call: first at the start-count-th call, then `delay` calls
// after every interval boundary. Fields are public and in this order for generated model code.
// One object, one thread.
class BRIVAK_EXPORT SimBlkExecInterval
{
public:
    void Initialize(uint32_t startCount, uint32_t interval, uint32_t delay);
    // True when the block executes in this step.
    bool Run();

    uint32_t m_startCount; // 0 once the first execution has come
    uint32_t m_interval;
    uint32_t m_delay;
    uint32_t m_count;
    int32_t m_countdown; // calls until the scheduled execution; -1 none
};
