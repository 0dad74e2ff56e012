#include "io/link/LinkParallelRunner.h"

#include <chrono>
#include <climits>

namespace {

// How long a helper without a job keeps looking before it sleeps: about the gap between two
// messages sent back to back.
constexpr auto kHelperLinger = std::chrono::microseconds(300);

// A wait for a job spins on the CPU for this many rounds before it yields: a yield on a busy
// machine can hand the core to another process for a whole time slice, far longer than a job.
constexpr int kSpinsBeforeYield = 20000;

void Pause(int& spins)
{
    if (spins < kSpinsBeforeYield) {
        ++spins;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        return;
    }
    std::this_thread::yield();
}

} // namespace

LinkParallelRunner::LinkParallelRunner(int helpers)
{
    for (int slot = 1; slot <= helpers; ++slot)
        m_threads.emplace_back([this, slot] { HelperLoop(slot); });
}

LinkParallelRunner::~LinkParallelRunner()
{
    if (m_open)
        Finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

// Every job of the previous batch has finished (Finish), so nobody touches the flags now.
void LinkParallelRunner::Open(int capacity, Job job)
{
    if (m_open)
        Finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (capacity > m_doneCapacity) {
            m_done.reset(new std::atomic<uint8_t>[size_t(capacity)]);
            m_doneCapacity = capacity;
        }
        for (int i = 0; i < capacity; ++i)
            m_done[i].store(0, std::memory_order_relaxed);
        m_finished.store(0);
        m_published.store(0);
        m_job = std::move(job);
        ++m_batch;
        m_ticket.store(uint64_t(m_batch) << 32);
    }
    m_open = true;
    m_wake.notify_all();
}

void LinkParallelRunner::Publish(int count)
{
    if (count <= m_published.load(std::memory_order_relaxed))
        return;
    m_published.store(count);
    // A helper counts itself a sleeper before it checks for work under the mutex, so either it
    // sees this count or it is counted here and woken.
    if (m_sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
}

void LinkParallelRunner::Start(int count, Job job)
{
    Open(count, std::move(job));
    Publish(count);
}

// Takes over the job it waits for when no helper has claimed it yet, but leaves later jobs to
// the helpers: the owner has its own work (writing what is ready) to go back to.
void LinkParallelRunner::WaitFor(int index)
{
    int claimed = 0;
    int spins = 0;
    while (m_done[index].load(std::memory_order_acquire) == 0) {
        if (Claim(m_batch, index, claimed))
            Run(m_job, claimed, 0);
        else
            Pause(spins);
    }
}

void LinkParallelRunner::Finish()
{
    if (!m_open)
        return;
    const int published = m_published.load(std::memory_order_relaxed);
    int claimed = 0;
    int spins = 0;
    while (m_finished.load(std::memory_order_acquire) < published) {
        if (Claim(m_batch, published - 1, claimed))
            Run(m_job, claimed, 0);
        else
            Pause(spins);
    }
    m_open = false;
}

// Claims the next job of `batch` when it is published and its index is at most `limit`.
bool LinkParallelRunner::Claim(uint32_t batch, int limit, int& index)
{
    uint64_t ticket = m_ticket.load();
    for (;;) {
        const int next = int(uint32_t(ticket));
        if (uint32_t(ticket >> 32) != batch || next > limit || next >= m_published.load())
            return false;
        if (m_ticket.compare_exchange_weak(ticket, ticket + 1)) {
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

// Under m_mutex: a new batch is on offer, or the batch seen has a published job unclaimed.
bool LinkParallelRunner::HasWork(uint32_t seen) const
{
    if (m_batch != seen)
        return true;
    const uint64_t ticket = m_ticket.load();
    return uint32_t(ticket >> 32) == seen && int(uint32_t(ticket)) < m_published.load();
}

void LinkParallelRunner::HelperLoop(int slot)
{
    uint32_t seen = 0;
    Job job;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_sleepers;
            m_wake.wait(lock, [&] { return m_stop || HasWork(seen); });
            --m_sleepers;
            if (m_stop)
                return;
            if (m_batch != seen) {
                seen = m_batch;
                job = m_job;
            }
        }
        RunWhileWork(seen, job, slot);
    }
}

// Runs the batch's jobs as they are published; returns when a new batch is on offer or none
// has come for a while.
void LinkParallelRunner::RunWhileWork(uint32_t batch, const Job& job, int slot)
{
    using Clock = std::chrono::steady_clock;
    auto idleSince = Clock::now();
    int spins = 0;
    for (;;) {
        int index = 0;
        if (Claim(batch, INT32_MAX, index)) {
            Run(job, index, slot);
            idleSince = Clock::now();
            spins = 0;
            continue;
        }
        if (m_stop.load(std::memory_order_relaxed)
            || uint32_t(m_ticket.load(std::memory_order_relaxed) >> 32) != batch
            || Clock::now() - idleSince > kHelperLinger)
            return;
        Pause(spins);
    }
}
