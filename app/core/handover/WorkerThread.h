#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A thread of its own for a device or link task: it runs one body, which loops until a quit is
// requested and sleeps with WaitFor (which a quit cuts short). Joining is bounded: past the
// bound the worker says once that it is still waiting (the warning function, by default the
// standard error stream) and then waits on, so the objects its body uses are never freed under
// it. The destructor quits and joins.
//
// Threads: Start, Join and Stop belong to the owner's thread; RequestQuit and QuitRequested may
// be called from any thread; WaitFor from the body only. Joining from the body itself is refused
// with a warning.
class WorkerThread
{
public:
    using Body = std::function<void(WorkerThread&)>;
    using Warning = std::function<void(const std::string& text)>;

    static constexpr std::chrono::milliseconds kDefaultJoinBound { 2000 };

    // `name` goes into the warnings; an empty `warning` writes them to the standard error stream.
    explicit WorkerThread(std::string name, Warning warning = {});
    ~WorkerThread();

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs the body on a new thread; false while an earlier body has not been joined.
    bool Start(Body body);
    bool IsRunning() const;

    void RequestQuit();
    bool QuitRequested() const { return m_quit.load(std::memory_order_acquire); }
    // In the body: sleeps up to `duration`; false at once, or as soon as, a quit is requested.
    bool WaitFor(std::chrono::milliseconds duration);

    // Waits for the body to return. Past `bound` it warns once and keeps waiting. True when the
    // body ended within the bound (or nothing ran).
    bool Join(std::chrono::milliseconds bound = kDefaultJoinBound);
    // RequestQuit, then Join.
    bool Stop(std::chrono::milliseconds bound = kDefaultJoinBound);

    const std::string& Name() const { return m_name; }

private:
    void Warn(const std::string& text) const;
    bool IsBodyThread() const;

    const std::string m_name;
    const Warning m_warning;
    std::thread m_thread;
    std::atomic<bool> m_quit { false };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // a quit was requested or the body ended
    bool m_ended = true; // guarded by m_mutex
    std::thread::id m_bodyThread; // guarded by m_mutex; m_thread is the owner's alone
};
