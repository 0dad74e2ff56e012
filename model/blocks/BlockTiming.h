#pragma once

#include "model/runtime/SimCallbacks.h"

#include <cstdint>

// What the timing blocks share: the application's run clock as they read it (Sim_GetElapsedTime
// without restart or sync, in whole milliseconds or microseconds, on the caller's thread) and
// the countdown of the execution dividers.
namespace BlockTiming {

inline uint64_t Milliseconds()
{
    return Sim_GetElapsedTime(false, false) / 1000000u;
}
inline uint64_t Microseconds()
{
    return Sim_GetElapsedTime(false, false) / 1000u;
}

// The countdown of the execution dividers: true when it reaches 0 (then -1, none scheduled).
inline bool StepCountdown(int32_t& countdown)
{
    if (countdown == 0) {
        countdown = -1;
        return true;
    }
    if (countdown > 0)
        --countdown;
    return false;
}

// A delay as a countdown value; delays beyond int32 count as the longest one.
inline int32_t CountdownOf(uint32_t delay)
{
    return delay > uint32_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(delay);
}

} // namespace BlockTiming
