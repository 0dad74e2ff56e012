/*
 * Detects level crossings, either with a latch kept in the object or statelessly from two given
 * samples. Both Detect forms share one latch decision; the timed one also stores its sample, from
 * which the next call interpolates. Initialize has to come first.
 */
#include "model/blocks/SimZcd.h"

namespace {

constexpr uint8_t kRising = 1;
constexpr uint8_t kFalling = 0;

// Float time to uint64 by truncation: negative and NaN give 0, beyond the range the largest.
uint64_t TimeFromFloat(float t)
{
    // Written as a negation so that NaN, which fails the comparison, also gives 0.
    if (!(t > 0.0f))
        return 0;
    // 2^64 is exact as a float, UINT64_MAX is not; the cast below is defined only under this
    // bound.
    if (t >= 18446744073709551616.0f)
        return UINT64_MAX;
    return static_cast<uint64_t>(t);
}

template <typename Real> bool Crossed(Real first, Real second, Real level, int direction)
{
    if (direction < 0)
        return first < level && second > level;
    return first > level && second < level;
}

int DetectLatched(uint32_t& latched, float value, float level, uint8_t direction, uint8_t negative)
{
    // While latched only the way back counts: rising at level 5 re-arms at 4.9 but not at 5, and
    // the re-arming call still returns 0.
    if (latched != 0) {
        if ((direction == kRising && value < level) || (direction == kFalling && value > level))
            latched = 0;
        return 0;
    }
    if (direction == kRising && value >= level) {
        latched = 1;
        return 1;
    }
    if (direction == kFalling && value <= level) {
        latched = 1;
        return negative != 0 ? -1 : 1;
    }
    return 0;
}

uint64_t InterpolatedCrossing(
    uint64_t previousTime, float previousValue, float value, float level, uint64_t time)
{
    const float span = static_cast<float>(time - previousTime);
    // Straight line between the samples: 2 at time 100 and 6 at time 200 cross level 5 at 100 + 3
    // * 25 = 175.
    const float t = static_cast<float>(previousTime)
        + (level - previousValue) * (span / (value - previousValue));
    return TimeFromFloat(t);
}

} // namespace

void SimZcd::Initialize(uint64_t time)
{
    m_latched = 0;
    m_previousValue = 0.0f;
    m_previousTime = time;
}

void SimZcd::Detect(float value, float level, int* result, uint8_t direction, uint8_t negative)
{
    *result = DetectLatched(m_latched, value, level, direction, negative);
}

void SimZcd::Detect(float value, float level, uint64_t time, int* result, uint64_t* crossingTime,
    uint8_t direction, uint8_t negative)
{
    *result = DetectLatched(m_latched, value, level, direction, negative);
    // Has to run before the new sample replaces the previous one; without a detection
    // *crossingTime keeps its value.
    if (*result != 0)
        *crossingTime = InterpolatedCrossing(m_previousTime, m_previousValue, value, level, time);
    m_previousValue = value;
    m_previousTime = time;
}

bool IsZcdDetected(double first, double second, double level, int direction)
{
    return Crossed(first, second, level, direction);
}

bool IsZcdDetected(float first, float second, float level, int direction)
{
    return Crossed(first, second, level, direction);
}
