#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <mutex>

// The run clock: the model's running time in ns, an offset plus the time measured by a
// monotonic timer since its last restart. The model loop folds the elapsed time into the offset
// and restarts the timer when it pauses, and restarts it (dropping the paused time) when it runs
// again; the GUI resets it at each start and reads it for the status bar.
//
// Threads: Read runs on the model thread, Reset and Now on the GUI thread; timer and offset are
// one state under one mutex, held for each whole call. Owned by the main window.
class RunClock
{
public:
    // Within this distance a synchronising read snaps the offset to the model's time.
    static constexpr int64_t kSnapWindowNs = 49999999;

    // The offset after a synchronising read: model time / factor when the factor is 1 (within
    // 1e-6) and that lies within the snap window of offset + elapsed, else offset + elapsed.
    static int64_t SyncedOffset(
        int64_t offsetNs, int64_t elapsedNs, int64_t modelTimeNs, double realTimeFactor);

    // Starts the timer with the offset at 0.
    void Reset();
    // The model thread's call: with `sync` folds the elapsed time into the offset first, with
    // `restart` then restarts the timer; returns offset + elapsed.
    uint64_t Read(bool restart, bool sync, int64_t modelTimeNs, double realTimeFactor);
    // Offset + elapsed, unchanged state.
    uint64_t Now() const;

private:
    mutable std::mutex m_mutex;
    QElapsedTimer m_timer;
    int64_t m_offsetNs = 0;
};
