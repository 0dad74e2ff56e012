/*
 * Tests a slot that passes whole frames from one producer thread to one consumer, where a newer
 * frame replaces one that was not fetched. The producer either passes its data to Publish or fills
 * WriteBuffer and publishes the size. The consumer copies with CopyLatest or looks at the frame in
 * place with Latest. Sizes are checked on both sides, and a frame that does not fit is refused
 * whole.
 */
#include "app/core/handover/FrameSlot.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> Frame(size_t size, uint8_t fill)
{
    return std::vector<uint8_t>(size, fill);
}

TEST(FrameSlot, consumerGetsTheNewestFinishedFrameOnce)
{
    FrameSlot slot(16);
    uint8_t out[16] = {};
    // Starts as true, so the check below shows that the flag is written even when there is no
    // frame to copy.
    bool fresh = true;
    EXPECT_EQ(slot.CopyLatest(out, sizeof(out), &fresh), 0u); // nothing published yet
    EXPECT_FALSE(fresh);
    ASSERT_TRUE(slot.Publish(Frame(12, 1).data(), 12));
    ASSERT_TRUE(slot.Publish(Frame(10, 2).data(), 10));
    EXPECT_TRUE(slot.HasNewFrame());
    // Two frames were published before this first read. The one of 12 bytes is skipped, and the
    // size returned is that of the newer one.
    EXPECT_EQ(slot.CopyLatest(out, sizeof(out), &fresh), 10u);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(out[9], 2);
    // No new frame: the last one again, flagged as not new.
    std::memset(out, 0, sizeof(out));
    EXPECT_EQ(slot.CopyLatest(out, sizeof(out), &fresh), 10u);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(slot.PublishedCount(), 2u);
}

TEST(FrameSlot, framesAreCheckedAgainstBothSizes)
{
    FrameSlot slot(8);
    EXPECT_FALSE(slot.Publish(Frame(9, 1).data(), 9)); // larger than the slot
    EXPECT_FALSE(slot.Publish(9));
    EXPECT_FALSE(slot.HasNewFrame());
    ASSERT_TRUE(slot.Publish(Frame(8, 3).data(), 8));
    uint8_t small[4] = { 7, 7, 7, 7 };
    EXPECT_EQ(slot.CopyLatest(small, sizeof(small)), 0u); // the frame does not fit: nothing
    EXPECT_EQ(small[0], 7);
    EXPECT_EQ(slot.CopyLatest(nullptr, 100), 0u);
    size_t size = 0;
    const uint8_t* frame = slot.Latest(&size);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(frame[7], 3);
}

TEST(FrameSlot, producerFillsItsOwnBufferInPlace)
{
    FrameSlot slot(4);
    uint8_t* buffer = slot.WriteBuffer();
    buffer[0] = 42;
    ASSERT_TRUE(slot.Publish(1));
    EXPECT_NE(slot.WriteBuffer(), buffer); // the published buffer is no longer the producer's
    uint8_t out = 0;
    EXPECT_EQ(slot.CopyLatest(&out, 1), 1u);
    EXPECT_EQ(out, 42);
}

// Each frame carries its number in every byte's position pattern; the consumer checks that a
// frame it gets is whole (one producer write) and that numbers never go back.
TEST(FrameSlot, stress_consumerNeverSeesAHalfWrittenFrame)
{
    constexpr uint32_t kFrames = 60000;
    constexpr size_t kCapacity = 512;
    FrameSlot slot(kCapacity);
    std::atomic<bool> done { false };
    std::thread producer([&] {
        for (uint32_t n = 1; n <= kFrames; ++n) {
            // Sizes run from 8 to 511 and follow from the frame number, for example 8 + 504 % 504
            // = 8 for frame 504. The consumer can thus detect a size paired with another frame's
            // bytes.
            const size_t size = 8 + n % (kCapacity - 8);
            uint8_t* buffer = slot.WriteBuffer();
            std::memcpy(buffer, &n, sizeof(n));
            for (size_t i = sizeof(n); i < size; ++i)
                buffer[i] = uint8_t(n + i);
            slot.Publish(size);
        }
        done.store(true, std::memory_order_release);
    });
    std::vector<uint8_t> out(kCapacity);
    uint32_t last = 0;
    int torn = 0;
    int backwards = 0;
    int wrongSize = 0;
    // The second condition fetches a frame published just before done was set; without it the
    // check for kFrames at the end could fail.
    while (!done.load(std::memory_order_acquire) || slot.HasNewFrame()) {
        const size_t size = slot.CopyLatest(out.data(), out.size());
        if (size == 0)
            continue;
        uint32_t n = 0;
        std::memcpy(&n, out.data(), sizeof(n));
        if (size != 8 + n % (kCapacity - 8))
            ++wrongSize;
        for (size_t i = sizeof(n); i < size; ++i)
            torn += out[i] != uint8_t(n + i);
        // An equal number is no error, because CopyLatest repeats the last frame while there is no
        // newer one.
        backwards += n < last;
        last = n;
    }
    producer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(wrongSize, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(last, kFrames);
}

} // namespace
