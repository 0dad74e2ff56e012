#include "app/core/handover/WorkerThread.h"

#include <cstdio>

WorkerThread::WorkerThread(std::string name, Warning warning)
    : m_name(std::move(name))
    , m_warning(std::move(warning))
{
}

WorkerThread::~WorkerThread()
{
    Stop();
}

bool WorkerThread::Start(Body body)
{
    if (m_thread.joinable() || !body)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = false;
    }
    m_quit.store(false, std::memory_order_release);
    m_thread = std::thread([this, body = std::move(body)] {
        {
            // The body may ask Join whether it is its own thread before m_thread is assigned.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bodyThread = std::this_thread::get_id();
        }
        body(*this);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    });
    return true;
}

bool WorkerThread::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_ended;
}

void WorkerThread::RequestQuit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit.store(true, std::memory_order_release);
    m_changed.notify_all();
}

bool WorkerThread::WaitFor(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, duration, [this] { return QuitRequested(); });
    return !QuitRequested();
}

bool WorkerThread::Join(std::chrono::milliseconds bound)
{
    if (IsBodyThread()) {
        Warn("worker " + m_name + " cannot join itself");
        return false;
    }
    if (!m_thread.joinable())
        return true;
    bool inTime = true;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, bound, [this] { return m_ended; })) {
            inTime = false;
            lock.unlock(); // the warning may take locks of its own
            char text[160];
            std::snprintf(text, sizeof(text), "did not end within %lld ms; still waiting for it",
                static_cast<long long>(bound.count()));
            Warn("worker " + m_name + " " + text);
            lock.lock();
            m_changed.wait(lock, [this] { return m_ended; });
        }
    }
    m_thread.join();
    return inTime;
}

bool WorkerThread::IsBodyThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_ended && m_bodyThread == std::this_thread::get_id();
}

bool WorkerThread::Stop(std::chrono::milliseconds bound)
{
    RequestQuit();
    return Join(bound);
}

void WorkerThread::Warn(const std::string& text) const
{
    if (m_warning)
        m_warning(text);
    else
        std::fprintf(stderr, "QORV warning: %s\n", text.c_str());
}
