#include "app/core/handover/LatestValueSlot.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Three sensor values and the time of the reading: every field follows from one counter, so a
// mix of two stores shows.
struct Reading
{
    float values[3];
    uint64_t time;
    int32_t sensor;
};

Reading ReadingOf(uint32_t n)
{
    return { { float(n), float(n) * 2.0f, -float(n) }, uint64_t(n) * 1000, int32_t(n % 13) };
}

bool IsWhole(const Reading& r)
{
    const uint32_t n = uint32_t(r.values[0]);
    const Reading expected = ReadingOf(n);
    return r.values[1] == expected.values[1] && r.values[2] == expected.values[2]
        && r.time == expected.time && r.sensor == expected.sensor;
}

TEST(LatestValueSlot, givesTheLatestStoreAndCountsThem)
{
    LatestValueSlot<Reading> slot(ReadingOf(0));
    const uint64_t start = slot.Sequence();
    slot.Store(ReadingOf(5));
    slot.Store(ReadingOf(9));
    Reading r {};
    ASSERT_TRUE(slot.Load(r));
    EXPECT_EQ(r.time, 9000u);
    EXPECT_TRUE(IsWhole(r));
    EXPECT_EQ(slot.Sequence(), start + 4);
}

TEST(LatestValueSlot, startsWithAZeroValue)
{
    LatestValueSlot<Reading> slot;
    Reading r = ReadingOf(7);
    ASSERT_TRUE(slot.Load(r));
    EXPECT_EQ(r.time, 0u);
    EXPECT_EQ(r.values[1], 0.0f);
}

// One writer storing as fast as it can, three readers: every value read is one whole store and
// the values never go back in time.
TEST(LatestValueSlot, stress_readersNeverSeeAMixOfTwoStores)
{
    constexpr uint32_t kStores = 200000;
    LatestValueSlot<Reading> slot(ReadingOf(0));
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };
    std::atomic<int> backwards { 0 };
    std::atomic<uint64_t> loads { 0 };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            uint64_t last = 0;
            while (!done.load(std::memory_order_acquire)) {
                Reading r {};
                if (!slot.Load(r))
                    continue;
                loads.fetch_add(1, std::memory_order_relaxed);
                if (!IsWhole(r))
                    torn.fetch_add(1);
                if (r.time < last)
                    backwards.fetch_add(1);
                last = r.time;
            }
        });
    // A loaded machine may start the readers late: the writer goes on until they have read
    // while it stores, within a bound.
    uint32_t stored = 0;
    while (
        stored < kStores || (loads.load(std::memory_order_relaxed) < 1000 && stored < 50 * kStores))
        slot.Store(ReadingOf(++stored));
    done.store(true, std::memory_order_release);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_GT(loads.load(), 0u);
    Reading last {};
    ASSERT_TRUE(slot.Load(last));
    EXPECT_EQ(last.time, uint64_t(stored) * 1000);
}

} // namespace
