#pragma once

#include "model/blocks/SimZcd.h"
#include "model/brivak_global.h"

#include <cstdint>

// The mean of the samples of each half cycle, the cycles closed by crossings of 0 in either
// direction (the crossing sample counts as one sample of value 0). Fields are public and in
// this order for generated model code. One object, one thread.
class BRIVAK_EXPORT SimAvgTime
{
public:
    void Initialize(uint64_t time);
    // -1 on a falling crossing, 1 on a rising one, else 0.
    int Run(float sample);
    int Run(float sample, uint64_t time, uint64_t* crossingTime);

    uint32_t m_count;
    float m_sum;
    float m_result; // of the last completed half cycle
    SimZcd m_rising;
    SimZcd m_falling;
};
