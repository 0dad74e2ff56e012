#include "common/RealTimer.h"

RealTimer::RealTimer()
    : m_start(std::chrono::steady_clock::now())
{
}

RealTimer::RealTimer(long timeoutMs)
    : m_start(std::chrono::steady_clock::now())
    , m_timeoutMs(timeoutMs)
{
}

void RealTimer::Reset(int64_t timeoutMs)
{
    m_timeoutMs = timeoutMs;
    m_start = std::chrono::steady_clock::now();
}

bool RealTimer::IsTimeout() const
{
    return IsTimeoutAt(std::chrono::steady_clock::now());
}

int64_t RealTimer::Elasped() const
{
    return ElaspedAt(std::chrono::steady_clock::now());
}

bool RealTimer::IsTimeoutAt(std::chrono::steady_clock::time_point now) const
{
    return ElaspedAt(now) > m_timeoutMs;
}

int64_t RealTimer::ElaspedAt(std::chrono::steady_clock::time_point now) const
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_start).count();
    return int64_t(ns / 1000000);
}
