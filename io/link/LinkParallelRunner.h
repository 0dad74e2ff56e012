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
// taken while it waits) and ends it with Finish before starting the next one.
//
// Threads: Start, RunOne, WaitFor and Finish are called by the owner's one thread; the helpers
// are started by the constructor and stopped and joined by the destructor. A job is told its
// slot (0 the calling thread, 1 to Helpers() the helpers), so it can use per-slot state.
class LinkParallelRunner
{
public:
    using Job = std::function<void(int index, int slot)>;

    explicit LinkParallelRunner(int helpers);
    ~LinkParallelRunner();

    LinkParallelRunner(const LinkParallelRunner&) = delete;
    LinkParallelRunner& operator=(const LinkParallelRunner&) = delete;

    int Helpers() const { return int(m_threads.size()); }

    // Begins a batch of `count` jobs; the helpers take them in index order.
    void Start(int count, Job job);
    // Returns once job `index` has finished, running jobs not yet taken meanwhile.
    void WaitFor(int index);
    // Returns once every job of the batch has finished and no helper still looks at it.
    void Finish();

private:
    bool RunOne(int slot);
    void HelperLoop(int slot);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    uint64_t m_generation = 0; // guarded by m_mutex
    int m_active = 0; // helpers working on the current batch; guarded by m_mutex
    bool m_stop = false; // guarded by m_mutex
    // Fixed by Start (under m_mutex) while no helper is active.
    Job m_job;
    int m_count = 0;
    std::atomic<int> m_next { 0 };
    std::atomic<int> m_finished { 0 };
    std::unique_ptr<std::atomic<uint8_t>[]> m_done;
    int m_doneCapacity = 0;
};
