#pragma once

#include <chrono>
#include <cstdint>

// Millisecond time-out helper over the monotonic clock. A plain value object: each thread uses
// its own instance.
class RealTimer
{
public:
    RealTimer();
    explicit RealTimer(long timeoutMs);

    // Stores the time-out, then restarts the timer.
    void Reset(int64_t timeoutMs);
    // True once strictly more whole milliseconds than the time-out have passed.
    bool IsTimeout() const;
    // Whole milliseconds since construction or the last Reset, truncated.
    int64_t Elasped() const;

    // The same two answers for a given clock reading, so the rules can be checked exactly.
    bool IsTimeoutAt(std::chrono::steady_clock::time_point now) const;
    int64_t ElaspedAt(std::chrono::steady_clock::time_point now) const;
    std::chrono::steady_clock::time_point StartPoint() const { return m_start; }

private:
    std::chrono::steady_clock::time_point m_start;
    int64_t m_timeoutMs = 0;
};
