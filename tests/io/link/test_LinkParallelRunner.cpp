#include "io/link/LinkParallelRunner.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Batch after batch of different sizes: every job runs exactly once, on a valid slot, however
// late a helper wakes for a batch that is already over.
TEST(LinkParallelRunner, everyJobRunsOnce_overManyBatches)
{
    LinkParallelRunner runner(3);
    for (int batch = 0; batch < 300; ++batch) {
        const int count = 1 + (batch * 37) % 23;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        std::atomic<bool> badSlot { false };
        runner.Start(count, [&](int index, int slot) {
            if (slot < 0 || slot > runner.Helpers())
                badSlot = true;
            runs[size_t(index)].fetch_add(1, std::memory_order_relaxed);
        });
        runner.Finish();
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(runs[size_t(i)].load(), 1) << "batch " << batch << " job " << i;
        ASSERT_FALSE(badSlot);
    }
}

// A slow early job does not hold back a later one, and WaitFor returns only once the job it
// names has finished, whatever finished before it.
TEST(LinkParallelRunner, waitFor_returnsOnceItsOwnJobIsDone)
{
    LinkParallelRunner runner(2);
    std::vector<int> written(8, 0);
    runner.Start(8, [&](int index, int) {
        if (index == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        written[size_t(index)] = index + 1;
    });
    for (int i = 7; i >= 0; --i) {
        runner.WaitFor(i);
        EXPECT_EQ(written[size_t(i)], i + 1);
    }
    runner.Finish();
}

// Jobs published a few at a time, as their input arrives: each runs once, none before it is
// published, and Finish waits for every one published.
TEST(LinkParallelRunner, jobsPublishedInSteps_runOnceEachAfterTheirPublishing)
{
    LinkParallelRunner runner(3);
    for (int batch = 0; batch < 200; ++batch) {
        const int capacity = 1 + batch % 17;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(capacity));
        std::atomic<int> published { 0 };
        std::atomic<bool> early { false };
        runner.Open(capacity, [&](int index, int) {
            if (index >= published.load())
                early = true;
            runs[size_t(index)].fetch_add(1, std::memory_order_relaxed);
        });
        for (int count = 1; count <= capacity; count += 1 + batch % 3) {
            published = count;
            runner.Publish(count);
            if (batch % 4 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(400)); // helpers doze off
        }
        published = capacity;
        runner.Publish(capacity);
        runner.Finish();
        EXPECT_FALSE(runner.IsOpen());
        for (int i = 0; i < capacity; ++i)
            ASSERT_EQ(runs[size_t(i)].load(), 1) << "batch " << batch << " job " << i;
        ASSERT_FALSE(early);
    }
}

TEST(LinkParallelRunner, withoutHelpers_theCallerRunsEveryJob)
{
    LinkParallelRunner runner(0);
    int sum = 0;
    runner.Start(5, [&](int index, int slot) {
        EXPECT_EQ(slot, 0);
        sum += index;
    });
    runner.Finish();
    EXPECT_EQ(sum, 10);
}

} // namespace
