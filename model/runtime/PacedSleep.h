#pragma once

#include <cstdint>

// How long a paced model thread sleeps before a step that is not yet due. It wakes up a margin
// ahead of the step and spins the rest, so the step starts on time when the wake-up is late by
// less than the margin. The margin follows the lateness of the recent wake-ups: it jumps up to
// a late one (plus some room) at once and comes down slowly, within a floor and a ceiling; the
// ceiling bounds the spinning to a fifth of a 1 ms step.
//
// Lives on the model thread's stack; only that thread uses it.
class PacedSleep
{
public:
    static constexpr int64_t kFloorMarginNs = 30000;
    static constexpr int64_t kCeilingMarginNs = 200000;
    static constexpr int64_t kRoomNs = 15000; // above the latest lateness
    static constexpr int64_t kShortestSleepNs = 20000; // below this the thread spins

    // How long to sleep with `dueInNs` left until the step: 0 when the thread spins on.
    int64_t SleepFor(int64_t dueInNs) const
    {
        const int64_t sleepNs = dueInNs - m_marginNs;
        return sleepNs >= kShortestSleepNs ? sleepNs : 0;
    }
    // A sleep of `askedNs` took `tookNs` (a command may have ended it early).
    void Observe(int64_t askedNs, int64_t tookNs);

    int64_t MarginNs() const { return m_marginNs; }
    static int64_t NowNs();

private:
    int64_t m_marginNs = 60000;
};
