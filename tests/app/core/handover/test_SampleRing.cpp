/*
 * Tests a ring of samples between one producer and one consumer thread. Write and Read move as
 * many samples as fit or are there and return that count, while WriteAll takes a block whole or
 * not at all. Free and filled space add up to the capacity, and the order has to survive the wrap
 * at the end of the storage.
 */
#include "app/core/handover/SampleRing.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(SampleRing, readsBackWhatWasWrittenAcrossTheWrap)
{
    SampleRing<int16_t> ring(5);
    EXPECT_EQ(ring.Capacity(), 5u);
    const int16_t first[] = { 1, 2, 3, 4 };
    EXPECT_EQ(ring.Write(first, 4), 4u);
    int16_t out[8] = {};
    EXPECT_EQ(ring.Read(out, 3), 3u);
    EXPECT_EQ(out[2], 3);
    // Four more go in across the end of the storage; only what fits is taken.
    const int16_t second[] = { 5, 6, 7, 8, 9 };
    // Four written and three read leave one sample, so four of the five places are free. 5 to 8 go
    // in, 9 is refused, and the next read starts with the 4 left over.
    EXPECT_EQ(ring.FreeSpace(), 4u);
    EXPECT_EQ(ring.Write(second, 5), 4u);
    EXPECT_EQ(ring.Available(), 5u);
    EXPECT_EQ(ring.Read(out, 8), 5u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 5), (std::vector<int16_t> { 4, 5, 6, 7, 8 }));
    EXPECT_EQ(ring.Read(out, 8), 0u);
}

TEST(SampleRing, writeAllIsAllOrNothingAgainstTheFreeSpace)
{
    SampleRing<uint8_t> ring(8);
    const uint8_t block[6] = { 1, 2, 3, 4, 5, 6 };
    EXPECT_TRUE(ring.WriteAll(block, 6));
    EXPECT_FALSE(ring.WriteAll(block, 3)); // two bytes free
    EXPECT_EQ(ring.Available(), 6u);
    EXPECT_TRUE(ring.WriteAll(block, 2));
    EXPECT_EQ(ring.FreeSpace(), 0u);
    EXPECT_EQ(ring.Discard(5), 5u);
    ring.Clear();
    EXPECT_EQ(ring.Available(), 0u);
    EXPECT_EQ(ring.FreeSpace(), 8u);
}

TEST(SampleRing, emptyAndNullRequestsMoveNothing)
{
    SampleRing<float> none(0);
    const float value = 1.0f;
    float out = 0.0f;
    EXPECT_EQ(none.Write(&value, 1), 0u);
    EXPECT_EQ(none.Read(&out, 1), 0u);
    SampleRing<float> ring(4);
    EXPECT_EQ(ring.Write(nullptr, 3), 0u);
    EXPECT_FALSE(ring.WriteAll(nullptr, 1));
    EXPECT_EQ(ring.Read(nullptr, 3), 0u);
    // A capacity no memory can hold gives an empty ring, not a crash.
    SampleRing<uint64_t> huge(SIZE_MAX / 4);
    EXPECT_EQ(huge.Capacity(), 0u);
}

// One producer and one consumer in chunks of changing sizes: every sample arrives once, in order.
TEST(SampleRing, stress_producerAndConsumerKeepTheSequence)
{
    constexpr uint32_t kSamples = 400000;
    SampleRing<uint32_t> ring(1000);
    std::thread producer([&] {
        uint32_t next = 0;
        uint32_t chunk[97];
        while (next < kSamples) {
            // Chunks of 1 to 97 samples here and 1 to 61 on the reading side make the wrap fall at
            // changing places. The minimum keeps the last chunk from passing kSamples.
            const uint32_t n = std::min<uint32_t>(1 + next % 97, kSamples - next);
            for (uint32_t i = 0; i < n; ++i)
                chunk[i] = next + i;
            // Advances by what the ring took, so samples refused by a full ring are offered again
            // in the next round.
            next += uint32_t(ring.Write(chunk, n));
        }
    });
    uint32_t expected = 0;
    bool inOrder = true;
    uint32_t chunk[61];
    while (expected < kSamples && inOrder) {
        const size_t n = ring.Read(chunk, 1 + expected % 61);
        for (size_t i = 0; i < n; ++i)
            inOrder = inOrder && chunk[i] == expected++;
    }
    producer.join();
    EXPECT_TRUE(inOrder) << "a sample came out of order before " << expected;
    EXPECT_EQ(expected, kSamples);
}

} // namespace
