#pragma once

#include <chrono>
#include <cstdint>

// Decides on which passes of the model loop the run's tick clock is read again. Reading the
// monotonic clock costs more than a blank model step, so the loop asks Due() once per pass:
// it counts passes down and, every few passes, reads the cycle counter; the clock is due when
// the counter shows that a microsecond has passed since the last read, and at least every
// kMaxPassesPerRead passes whatever the counter says. The number of passes between counter
// reads follows how long the recent passes took, aiming at two reads per microsecond, so the
// ticks stay within a microsecond of the clock unless a single pass suddenly takes longer.
//
// Lives on the model thread's stack; only that thread uses it.
class TickRefresh
{
public:
    static constexpr uint32_t kMaxStride = 32;
    static constexpr uint32_t kMaxPassesPerRead = 64;

    // At the start of a run, right after the clock was read. The counter's rate is measured
    // against the clock over the first passes of the first run of the process.
    void Start();
    // The clock is read on the next pass (after a pause, whose end the tick clock must see).
    void ReadOnNextPass()
    {
        m_forced = true;
        m_countdown = 1;
        m_passesCounted = 1;
    }
    // True when the clock is to be read on this pass.
    bool Due()
    {
        if (--m_countdown != 0)
            return false;
        return Check();
    }

    // For a loop that keeps the countdown in a register: the passes left until Due() checks
    // (the current one included), the count handed back, and the check itself once the
    // caller's count has run out.
    uint32_t Countdown() const { return m_countdown; }
    void SetCountdown(uint32_t passes) { m_countdown = passes; }
    bool CheckNow() { return Check(); }

    // Counter counts per microsecond, 0 when unknown (then every pass reads the clock).
    double CountsPerMicro() const { return m_countsPerMicro; }

private:
    bool Check();
    void Calibrate();

    double m_countsPerMicro = 0.0;
    std::chrono::steady_clock::time_point m_calibrationStart;
    uint64_t m_calibrationCount = 0;
    uint64_t m_lastCheck = 0;
    uint64_t m_lastRead = 0;
    uint32_t m_stride = 1;
    uint32_t m_countdown = 1;
    uint32_t m_passesCounted = 1; // passes the current countdown started with
    uint32_t m_passesSinceRead = 0;
    bool m_forced = false;
};
