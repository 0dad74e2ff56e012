#include "io/link/LinkParallelRunner.h"

LinkParallelRunner::LinkParallelRunner(int helpers)
{
    for (int slot = 1; slot <= helpers; ++slot)
        m_threads.emplace_back([this, slot] { HelperLoop(slot); });
}

LinkParallelRunner::~LinkParallelRunner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void LinkParallelRunner::Start(int count, Job job)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_active == 0; });
    if (count > m_doneCapacity) {
        m_done.reset(new std::atomic<uint8_t>[size_t(count)]);
        m_doneCapacity = count;
    }
    for (int i = 0; i < count; ++i)
        m_done[i].store(0, std::memory_order_relaxed);
    m_job = std::move(job);
    m_count = count;
    m_next.store(0, std::memory_order_relaxed);
    m_finished.store(0, std::memory_order_relaxed);
    ++m_generation;
    lock.unlock();
    m_wake.notify_all();
}

void LinkParallelRunner::WaitFor(int index)
{
    while (m_done[index].load(std::memory_order_acquire) == 0) {
        if (!RunOne(0))
            std::this_thread::yield();
    }
}

void LinkParallelRunner::Finish()
{
    while (m_finished.load(std::memory_order_acquire) < m_count) {
        if (!RunOne(0))
            std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_active == 0; });
}

bool LinkParallelRunner::RunOne(int slot)
{
    const int index = m_next.fetch_add(1, std::memory_order_relaxed);
    if (index >= m_count)
        return false;
    m_job(index, slot);
    m_done[index].store(1, std::memory_order_release);
    m_finished.fetch_add(1, std::memory_order_release);
    return true;
}

void LinkParallelRunner::HelperLoop(int slot)
{
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
        if (m_stop)
            return;
        seen = m_generation;
        ++m_active;
        lock.unlock();
        while (RunOne(slot)) { }
        lock.lock();
        --m_active;
        m_idle.notify_all();
    }
}
