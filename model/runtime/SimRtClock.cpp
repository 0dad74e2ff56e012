/*
 * Measures running time on the steady clock, which wall-clock changes do not affect, by
 * subtracting the summed pauses from the time since the reset.
 */
#include "model/runtime/SimRtClock.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_startInstant = Clock::now();
Clock::time_point g_pauseStart = g_startInstant;
int64_t g_pausedMicros = 0;
bool g_inPause = false;

int64_t MicrosBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count() / 1000;
}

} // namespace

void Sim_RtClkTicksReset()
{
    g_startInstant = Clock::now();
    g_pauseStart = g_startInstant;
    g_pausedMicros = 0;
    g_inPause = false;
}

uint64_t Sim_RtClkTicks(uint64_t previous, bool pausing)
{
    const Clock::time_point now = Clock::now();
    if (pausing) {
        // Only the first pausing call marks the start; later ones must not move it.
        if (!g_inPause) {
            g_pauseStart = now;
            g_inPause = true;
        }
        return previous;
    }
    if (g_inPause) {
        // Paused at 100 and resumed at 150, this adds 50, so the count continues from 100.
        g_pausedMicros += MicrosBetween(g_pauseStart, now);
        g_inPause = false;
    }
    return uint64_t(MicrosBetween(g_startInstant, now) - g_pausedMicros);
}
