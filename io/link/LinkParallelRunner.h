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
// owner starts a batch, may consume its jobs in order as they finish (helping with jobs not yet
// taken while it waits) and ends it with Finish before starting the next one. Jobs are claimed
// by batch number and index in one atomic word, so a helper that wakes late for an old batch
// claims nothing of a new one and the owner never waits for a helper that has no job.
//
// Threads: Start, WaitFor and Finish are called by the owner's one thread; the helpers are
// started by the constructor and stopped and joined by the destructor. A job is told its slot
// (0 the calling thread, 1 to Helpers() the helpers), so it can use per-slot state.
class LinkParallelRunner
{
public:
    using Job = std::function<void(int index, int slot)>;

    explicit LinkParallelRunner(int helpers);
    ~LinkParallelRunner();

    LinkParallelRunner(const LinkParallelRunner&) = delete;
    LinkParallelRunner& operator=(const LinkParallelRunner&) = delete;

    int Helpers() const { return int(m_threads.size()); }

    // Begins a batch of `count` jobs; they are claimed in index order.
    void Start(int count, Job job);
    // Returns once job `index` has finished, running jobs not yet claimed meanwhile.
    void WaitFor(int index);
    // Returns once every job of the batch has finished.
    void Finish();

private:
    bool Claim(uint32_t batch, int count, int& index);
    void Run(const Job& job, int index, int slot);
    void HelperLoop(int slot);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false; // guarded by m_mutex
    // The batch on offer, set by Start under m_mutex; helpers copy them when they wake.
    uint32_t m_batch = 0;
    Job m_job;
    int m_count = 0;
    // Batch number in the high half, next unclaimed index in the low half.
    std::atomic<uint64_t> m_ticket { 0 };
    std::atomic<int> m_finished { 0 };
    std::unique_ptr<std::atomic<uint8_t>[]> m_done;
    int m_doneCapacity = 0;
};
