#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs the numbered jobs of one batch on a few helper threads and the calling thread. The
// owner opens a batch, publishes its jobs (all at once, or a few more at a time as their input
// arrives), may consume them in order as they finish (taking over a job it waits for that no
// helper has claimed yet) and ends the batch with Finish. Jobs are claimed by batch number and
// index in one atomic word, so a helper that wakes late for an old batch claims nothing of a new
// one and the owner never waits for a helper that has no job. A helper that runs out of jobs
// keeps looking for a short while before it sleeps, so back-to-back batches do not pay for a
// wake-up each.
//
// Threads: Open, Publish, Start, WaitFor and Finish are called by the owner's one thread; the
// helpers are started by the constructor and stopped and joined by the destructor. A job is
// told its slot (0 the calling thread, 1 to Helpers() the helpers), so it can use per-slot
// state.
class LinkParallelRunner
{
public:
    using Job = std::function<void(int index, int slot)>;

    explicit LinkParallelRunner(int helpers);
    ~LinkParallelRunner();

    LinkParallelRunner(const LinkParallelRunner&) = delete;
    LinkParallelRunner& operator=(const LinkParallelRunner&) = delete;

    int Helpers() const { return int(m_threads.size()); }

    // Begins a batch of at most `capacity` jobs, none claimable yet (a batch still open is
    // finished first).
    void Open(int capacity, Job job);
    // Jobs [0, count) may now be claimed, in index order; `count` only grows, up to the
    // capacity.
    void Publish(int count);
    // Open and Publish in one.
    void Start(int count, Job job);
    // Returns once job `index` (published) has finished.
    void WaitFor(int index);
    // Whether job `index` of the open batch has finished, without waiting.
    bool IsDone(int index) const { return m_done[index].load(std::memory_order_acquire) != 0; }
    // Returns once every published job of the batch has finished; the batch is then closed.
    void Finish();
    bool IsOpen() const { return m_open; }

private:
    bool Claim(uint32_t batch, int limit, int& index);
    void Run(const Job& job, int index, int slot);
    void HelperLoop(int slot);
    bool HasWork(uint32_t seen) const;
    void RunWhileWork(uint32_t batch, const Job& job, int slot);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_sleepers { 0 };
    // The batch on offer, set by Open under m_mutex; helpers copy them when they wake.
    uint32_t m_batch = 0;
    Job m_job;
    bool m_open = false; // owner's thread only
    // Batch number in the high half, next unclaimed index in the low half.
    std::atomic<uint64_t> m_ticket { 0 };
    std::atomic<int> m_published { 0 };
    std::atomic<int> m_finished { 0 };
    std::unique_ptr<std::atomic<uint8_t>[]> m_done;
    int m_doneCapacity = 0;
};
