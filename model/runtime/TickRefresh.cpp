#include "model/runtime/TickRefresh.h"

#include "model/runtime/CycleCounter.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Spans shorter than this give a rate too coarse to trust: until a run has lasted that long
// (once per process), the loop reads the clock on every pass.
constexpr int64_t kMinCalibrationNs = 200000;

int64_t NanosSince(Clock::time_point from)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - from).count();
}

// The counter's rate, found once per process; only the model thread uses it.
double g_countsPerMicro = 0.0;

} // namespace

void TickRefresh::Start()
{
    m_countsPerMicro = g_countsPerMicro;
    m_calibrationStart = Clock::now();
    const uint64_t count = CycleCounter::Read();
    m_calibrationCount = count;
    m_lastCheck = count;
    m_lastRead = count;
    m_stride = 1;
    m_countdown = 1;
    m_passesCounted = 1;
    m_passesSinceRead = 0;
    m_forced = false;
}

void TickRefresh::Calibrate()
{
    if (!CycleCounter::kAvailable)
        return;
    const int64_t spanNs = NanosSince(m_calibrationStart);
    const uint64_t count = CycleCounter::Read();
    if (spanNs < kMinCalibrationNs || count <= m_calibrationCount)
        return;
    m_countsPerMicro = double(count - m_calibrationCount) * 1000.0 / double(spanNs);
    g_countsPerMicro = m_countsPerMicro;
    m_lastCheck = m_lastRead = count;
}

bool TickRefresh::Check()
{
    m_passesSinceRead += m_passesCounted;
    if (m_countsPerMicro <= 0.0) {
        Calibrate();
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
