#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Zero-crossing (level-crossing) detector with latch: detects when the value reaches the level
// in the given direction (1 rising, 0 falling; inclusive) and re-arms only once the value has
// moved strictly back past it. The timed form also interpolates the crossing time. Fields are
// public and in this order for generated model code. One object, one thread.
class BRIVAK_EXPORT SimZcd
{
public:
    void Initialize(uint64_t time);
    // Writes 1 on a detection (-1 for a falling one when negative is set), else 0.
    void Detect(float value, float level, int* result, uint8_t direction, uint8_t negative);
    void Detect(float value, float level, uint64_t time, int* result, uint64_t* crossingTime,
        uint8_t direction, uint8_t negative);

    uint32_t m_latched;
    uint64_t m_previousTime;
    float m_previousValue;
};

// Strict crossing between two samples: downward through the level for a direction of 0 or
// more, upward for a negative direction. NaN gives false.
BRIVAK_EXPORT bool IsZcdDetected(double first, double second, double level, int direction);
BRIVAK_EXPORT bool IsZcdDetected(float first, float second, float level, int direction);
