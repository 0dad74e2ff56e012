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

// Every job of the previous batch has finished (Finish), so nobody touches the flags now.
void LinkParallelRunner::Start(int count, Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (count > m_doneCapacity) {
            m_done.reset(new std::atomic<uint8_t>[size_t(count)]);
            m_doneCapacity = count;
        }
        for (int i = 0; i < count; ++i)
            m_done[i].store(0, std::memory_order_relaxed);
        m_finished.store(0, std::memory_order_relaxed);
        m_job = std::move(job);
        m_count = count;
        ++m_batch;
        m_ticket.store(uint64_t(m_batch) << 32, std::memory_order_release);
    }
    m_wake.notify_all();
}

void LinkParallelRunner::WaitFor(int index)
{
    int claimed = 0;
    while (m_done[index].load(std::memory_order_acquire) == 0) {
        if (Claim(m_batch, m_count, claimed))
            Run(m_job, claimed, 0);
        else
            std::this_thread::yield();
    }
}

void LinkParallelRunner::Finish()
{
    int claimed = 0;
    while (m_finished.load(std::memory_order_acquire) < m_count) {
        if (Claim(m_batch, m_count, claimed))
            Run(m_job, claimed, 0);
        else
            std::this_thread::yield();
    }
}

bool LinkParallelRunner::Claim(uint32_t batch, int count, int& index)
{
    uint64_t ticket = m_ticket.load(std::memory_order_acquire);
    for (;;) {
        const int next = int(uint32_t(ticket));
        if (uint32_t(ticket >> 32) != batch || next >= count)
            return false;
        if (m_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel)) {
            index = next;
            return true;
        }
    }
}

void LinkParallelRunner::Run(const Job& job, int index, int slot)
{
    job(index, slot);
    m_done[index].store(1, std::memory_order_release);
    m_finished.fetch_add(1, std::memory_order_release);
}

void LinkParallelRunner::HelperLoop(int slot)
{
    uint32_t seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_batch != seen; });
        if (m_stop)
            return;
        seen = m_batch;
        const Job job = m_job;
        const int count = m_count;
        lock.unlock();
        int index = 0;
        while (Claim(seen, count, index))
            Run(job, index, slot);
        lock.lock();
    }
}
