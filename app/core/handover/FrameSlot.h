#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Hands whole frames (camera and media-file images, remote-view pictures) from one producer
// thread to one consumer thread: three buffers of a fixed capacity, taken once by the
// constructor, that the two sides swap by one atomic exchange. The producer fills its own buffer
// and publishes it; the consumer takes the newest published frame. Neither side locks, waits or
// allocates, and neither ever sees a buffer the other is writing.
//
// Sizes are checked both ways: a frame larger than the capacity is refused when it is
// published, and a frame is copied out only into a buffer that holds all of it.
//
// Threads: one producer thread (WriteBuffer, Publish) and one consumer thread (the rest) at a
// time. The producer stores a frame's size before it publishes the buffer (release); the
// consumer reads it after taking the buffer (acquire). Not copyable; the owner deletes it after
// both sides have stopped.
class FrameSlot
{
public:
    // Three buffers of `capacity` bytes each. When the memory cannot be had the capacity is 0
    // and every frame but an empty one is refused.
    explicit FrameSlot(size_t capacity);

    FrameSlot(const FrameSlot&) = delete;
    FrameSlot& operator=(const FrameSlot&) = delete;

    size_t Capacity() const { return m_capacity; }

    // Producer: the buffer to fill with the next frame, Capacity() bytes.
    uint8_t* WriteBuffer();
    // Producer: the first `size` bytes of WriteBuffer() become the newest frame (the producer
    // gets a fresh buffer). False, and nothing published, when size is above the capacity.
    bool Publish(size_t size);
    // Producer: copies the frame into WriteBuffer() and publishes it; false when it is too large.
    bool Publish(const void* frame, size_t size);
    // Producer or consumer: the number of frames published so far.
    uint64_t PublishedCount() const { return m_published.load(std::memory_order_acquire); }

    // Consumer: whether a frame was published since the consumer last took one.
    bool HasNewFrame() const;
    // Consumer: takes the newest frame if one came, then copies the consumer's frame (the last
    // one taken) into `destination` when it holds all of it: its size. 0, and nothing written,
    // when no frame has come yet or when `capacity` is smaller than the frame. `wasNew` tells
    // whether the frame came since the call before.
    size_t CopyLatest(void* destination, size_t capacity, bool* wasNew = nullptr);
    // Consumer: takes the newest frame if one came and shows the consumer's frame in place,
    // valid until the consumer's next call; null (and size 0) before the first frame.
    const uint8_t* Latest(size_t* size, bool* wasNew = nullptr);

private:
    static constexpr uint32_t kIndexMask = 3;
    static constexpr uint32_t kFresh = 4;

    uint8_t* Buffer(uint32_t index) const { return m_storage.get() + index * m_capacity; }
    // Consumer: swaps in the newest frame when there is one; true when it did.
    bool TakeNewest();

    size_t m_capacity = 0;
    std::unique_ptr<uint8_t[]> m_storage;
    // The size of the frame in each buffer; an entry belongs to whichever side holds the buffer.
    size_t m_sizes[3] = { 0, 0, 0 };
    uint32_t m_back = 0; // producer's buffer
    uint32_t m_front = 1; // consumer's buffer
    bool m_frontHoldsFrame = false; // consumer only
    std::atomic<uint32_t> m_middle { 2 }; // the buffer between the two, with kFresh once published
    std::atomic<uint64_t> m_published { 0 };
};
