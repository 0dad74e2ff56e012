#include "model/runtime/TickRefresh.h"

#include "model/runtime/CycleCounter.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The calibration pair taken when the library is loaded: the longer the span to a run's start,
// the better the rate.
const Clock::time_point g_loadInstant = Clock::now();
const uint64_t g_loadCount = CycleCounter::Read();

// Shorter spans give a rate too coarse to trust; the loop then reads the clock on every pass.
constexpr int64_t kMinCalibrationNs = 2000000;

} // namespace

void TickRefresh::Start()
{
    const uint64_t count = CycleCounter::Read();
    const int64_t spanNs
        = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - g_loadInstant)
              .count();
    m_countsPerMicro = 0.0;
    if (CycleCounter::kAvailable && spanNs >= kMinCalibrationNs && count > g_loadCount)
        m_countsPerMicro = double(count - g_loadCount) * 1000.0 / double(spanNs);
    m_lastCheck = count;
    m_lastRead = count;
    m_stride = 1;
    m_countdown = 1;
    m_passesCounted = 1;
    m_passesSinceRead = 0;
    m_forced = false;
}

bool TickRefresh::Check()
{
    m_passesSinceRead += m_passesCounted;
    if (m_countsPerMicro <= 0.0) {
        m_countdown = m_passesCounted = 1;
        return true;
    }
    const uint64_t now = CycleCounter::Read();
    const double sinceCheck = double(now - m_lastCheck);
    m_lastCheck = now;
    // Two counter reads per microsecond: more passes between reads while they are quick,
    // fewer as soon as they slow down.
    const double halfMicro = m_countsPerMicro / 2.0;
    if (sinceCheck < halfMicro / 2.0)
        m_stride = std::min(m_stride * 2, kMaxStride);
    else if (sinceCheck > halfMicro)
        m_stride = std::max(m_stride / 2, 1u);
    m_countdown = m_passesCounted = m_stride;

    const bool due = m_forced || double(now - m_lastRead) >= m_countsPerMicro
        || m_passesSinceRead >= kMaxPassesPerRead;
    if (due) {
        m_lastRead = now;
        m_passesSinceRead = 0;
        m_forced = false;
    }
    return due;
}
