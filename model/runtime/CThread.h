#pragma once

#include "model/brivak_global.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>

struct CTHREAD_PARAM;

// Body of a CThread: gets the record below and returns when the thread ends.
using CThreadBody = int (*)(CTHREAD_PARAM* param);

// What a thread body receives. It lives on the stack of CThread::Initialize: the body reads it
// before it first writes the state word and never touches it afterwards.
struct CTHREAD_PARAM
{
    CThreadBody body;
    void* user;
    std::atomic<int32_t>* state;
    std::atomic<int32_t>* command;
};

// A real-time thread steered through two 32-bit words: the command word, written by the
// controlling thread, and the state word, written by the thread body. A command is given again
// on each look until the state matches, so a command the body overwrote meanwhile (its reset
// after a stop) is not lost. The controlling side spins for a moment (a running body answers
// within a pass), then rests on the state word, woken when the body writes it (bodies of this
// runtime wake after each state change; any other is seen within a millisecond); the pure-spin
// setting (ModelThreadWaits.h) keeps it spinning. Whoever writes the command word wakes the
// thread resting on it. Run stops insisting once the
// body has asked for a pause of its own, which it can only do while running, and Pause gives up
// when the run ends by itself.
//
// One controlling thread calls the operations. The thread is joined (not left running) once
// it has reported exited, so destroying the object after Exit leaves no code of this library
// running; the destructor of a started object commands exit and waits for it without limit.
class BRIVAK_EXPORT CThread
{
public:
    enum Command : int32_t {
        kCommandNone = 0,
        kCommandRun = 1,
        kCommandPause = 2,
        kCommandStop = 3,
        kCommandExit = 4
    };
    enum State : int32_t {
        kStateNotStarted = 0,
        kStateRunning = 1,
        kStatePaused = 2,
        kStateStopped = 3,
        kStateExited = 4
    };
    // SCHED_FIFO priorities: higher numbers run first on Linux, so the high-priority flag asks
    // for more than the default, never less.
    static constexpr int kDefaultPriority = 50;
    static constexpr int kHighPriority = 60;

    constexpr CThread() = default;
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts the body on a new thread, asks for its real-time priority and, for cpu >= 0, its
    // CPU (refusals are ignored), and returns once the body has written a non-zero state.
    // Returns false without starting anything while a thread started earlier is still alive,
    // or when no thread can be created.
    bool Initialize(CThreadBody body, void* user, bool highPriority, int cpu);
    void Run();
    void Pause();
    void Stop();
    void Exit();

    bool IsRunning() const { return State() == kStateRunning; }
    bool IsPaused() const { return State() == kStatePaused; }
    bool IsStopped() const { return !IsRunning() && !IsPaused(); }
    // Running, paused or stopped: started and not yet exited.
    bool IsAlive() const;
    int32_t State() const { return m_state.load(std::memory_order_acquire); }

    // State word then command word, as the thread body sees them.
    std::atomic<int32_t> m_state { kStateNotStarted };
    std::atomic<int32_t> m_command { kCommandNone };

private:
    void CommandUntil(int32_t command, int32_t state);
    void JoinIfExited();

    pthread_t m_handle {};
    bool m_joinable = false;
};
