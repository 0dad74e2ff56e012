/*
 * Keeps a run's time as a stored offset plus a monotonic timer's elapsed time, and lets a
 * synchronising read pull that sum onto the model's own time when the two are close.
 */
#include "app/bridge/RunClock.h"

#include <cmath>

int64_t RunClock::SyncedOffset(
    int64_t offsetNs, int64_t elapsedNs, int64_t modelTimeNs, double realTimeFactor)
{
    const int64_t measured = offsetNs + elapsedNs;
    if (std::fabs(realTimeFactor - 1.0) >= 1e-6)
        return measured;
    const double modelNs = double(modelTimeNs) / realTimeFactor;
    // With offset 1,000,000,000, elapsed 20,000,000, model time 1,000,000,000 and factor 1, the
    // gap of 20,000,000 lies inside the window, so the result is 1,000,000,000 and not
    // 1,020,000,000.
    if (std::fabs(modelNs - double(measured)) <= double(kSnapWindowNs))
        return int64_t(modelNs);
    return measured;
}

void RunClock::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timer.restart();
    m_offsetNs = 0;
}

uint64_t RunClock::Read(bool restart, bool sync, int64_t modelTimeNs, double realTimeFactor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before the first restart the timer is invalid and counts as 0.
    int64_t elapsed = m_timer.isValid() ? m_timer.nsecsElapsed() : 0;
    if (sync) {
        m_offsetNs = SyncedOffset(m_offsetNs, elapsed, modelTimeNs, realTimeFactor);
        // The elapsed time now lives in the offset; the timer starts again so that it is never
        // counted twice, with or without `restart`.
        restart = true;
    }
    if (restart) {
        m_timer.restart();
        elapsed = 0;
    }
    return uint64_t(m_offsetNs + elapsed);
}

uint64_t RunClock::Now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return uint64_t(m_offsetNs + (m_timer.isValid() ? m_timer.nsecsElapsed() : 0));
}
