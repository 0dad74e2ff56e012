/*
 * Tests a named thread that runs one body at a time and ends it by request. Start hands the body
 * its own WorkerThread, and the body loops on WaitFor, which gives false once a quit is requested.
 * Stop requests the quit and joins, with a time bound that decides about the result and a warning
 * but does not abandon the thread. After a join the same object can be started again.
 */
#include "app/core/handover/WorkerThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Collects the worker's warnings.
struct Warnings
{
    // The function returned keeps a pointer to this object, so the tests declare Warnings before
    // the worker, which is then destroyed first. The lock allows warnings to come from any thread.
    WorkerThread::Warning Sink()
    {
        return [this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_texts.push_back(text);
        };
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

TEST(WorkerThread, quitCutsTheBodysWaitShortAndJoinsInTime)
{
    Warnings warnings;
    WorkerThread worker("poll", warnings.Sink());
    std::atomic<int> passes { 0 };
    // passes counts waits that ran their full 10 s. It has to stay 0, as the quit ends the first
    // wait early.
    ASSERT_TRUE(worker.Start([&](WorkerThread& self) {
        while (self.WaitFor(10s))
            ++passes;
    }));
    EXPECT_FALSE(worker.Start([](WorkerThread&) {})); // one body at a time
    EXPECT_TRUE(worker.IsRunning());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(worker.Stop(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(passes.load(), 0);
    EXPECT_TRUE(warnings.Texts().empty());
}

TEST(WorkerThread, joinPastTheBoundWarnsOnceAndWaitsForTheBody)
{
    Warnings warnings;
    WorkerThread worker("stubborn", warnings.Sink());
    std::atomic<bool> finished { false };
    // A body that ignores the quit for a while.
    worker.Start([&](WorkerThread&) {
        std::this_thread::sleep_for(200ms);
        finished = true;
    });
    // The body sleeps for 200 ms, far past the bound of 10 ms, so Stop reports false although the
    // body has ended when it returns.
    EXPECT_FALSE(worker.Stop(10ms));
    EXPECT_TRUE(finished.load()); // Join returned only after the body
    ASSERT_EQ(warnings.Texts().size(), 1u);
    EXPECT_EQ(
        warnings.Texts()[0], "worker stubborn did not end within 10 ms; still waiting for it");
}

TEST(WorkerThread, bodyCannotJoinItself)
{
    Warnings warnings;
    WorkerThread worker("self", warnings.Sink());
    std::atomic<bool> refused { false };
    // The body joins its own thread, which could wait forever. The call has to return false at
    // once and leave the join to the owner.
    worker.Start([&](WorkerThread& self) { refused = !self.Join(10ms); });
    EXPECT_TRUE(worker.Join(5s));
    EXPECT_TRUE(refused.load());
    EXPECT_EQ(warnings.Texts(), std::vector<std::string> { "worker self cannot join itself" });
}

TEST(WorkerThread, restartsAfterAJoinAndTheDestructorStopsTheBody)
{
    // Declared outside the block, because the last body may still use it until the worker's
    // destructor has joined.
    std::atomic<int> runs { 0 };
    {
        WorkerThread worker("again");
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(worker.Start([&](WorkerThread& self) {
                ++runs;
                while (self.WaitFor(1ms)) { }
            }));
            worker.Stop();
        }
        worker.Start([&](WorkerThread& self) {
            ++runs;
            while (self.WaitFor(1ms)) { }
        });
    } // the destructor quits and joins
    EXPECT_EQ(runs.load(), 4);
}

// Start and stop from one thread while another requests quits: every body ends and is joined.
TEST(WorkerThread, stress_quitFromAnotherThreadWhileStartingAndStopping)
{
    WorkerThread worker("churn");
    std::atomic<bool> done { false };
    std::atomic<int> bodies { 0 };
    // Quits arrive at any moment, even before a body reaches its first WaitFor. The count of 300
    // at the end shows that each started body still ran.
    std::thread quitter([&] {
        while (!done.load())
            worker.RequestQuit();
    });
    for (int i = 0; i < 300; ++i) {
        worker.Start([&](WorkerThread& self) {
            ++bodies;
            while (self.WaitFor(1ms)) { }
        });
        EXPECT_TRUE(worker.Stop(5s));
    }
    done = true;
    quitter.join();
    EXPECT_EQ(bodies.load(), 300);
}

} // namespace
