/*
 * Implements the three-buffer exchange: m_back, m_middle and m_front hold three different indices,
 * and each swap trades one side's index for the middle one, so no buffer has two owners.
 */
#include "app/core/handover/FrameSlot.h"

#include <cstring>
#include <new>

FrameSlot::FrameSlot(size_t capacity)
{
    // The division keeps capacity * 3 from overflowing.
    if (capacity <= SIZE_MAX / 3)
        m_storage.reset(new (std::nothrow) uint8_t[capacity * 3]);
    m_capacity = m_storage ? capacity : 0;
}

uint8_t* FrameSlot::WriteBuffer()
{
    return Buffer(m_back);
}

bool FrameSlot::Publish(size_t size)
{
    if (size > m_capacity)
        return false;
    m_sizes[m_back] = size;
    // The first publish puts 0 with kFresh in the middle and hands the producer buffer 2. A frame
    // still unread there is dropped and its buffer reused.
    const uint32_t previous = m_middle.exchange(m_back | kFresh, std::memory_order_acq_rel);
    m_back = previous & kIndexMask;
    m_published.fetch_add(1, std::memory_order_release);
    return true;
}

bool FrameSlot::Publish(const void* frame, size_t size)
{
    if (size > m_capacity || (!frame && size > 0))
        return false;
    if (size > 0)
        std::memcpy(WriteBuffer(), frame, size);
    return Publish(size);
}

bool FrameSlot::HasNewFrame() const
{
    return (m_middle.load(std::memory_order_acquire) & kFresh) != 0;
}

bool FrameSlot::TakeNewest()
{
    if (!HasNewFrame())
        return false;
    // Storing m_front without kFresh marks the middle as read, so an older buffer is not taken
    // again.
    const uint32_t previous = m_middle.exchange(m_front, std::memory_order_acq_rel);
    m_front = previous & kIndexMask;
    m_frontHoldsFrame = true;
    return true;
}

size_t FrameSlot::CopyLatest(void* destination, size_t capacity, bool* wasNew)
{
    size_t size = 0;
    const uint8_t* frame = Latest(&size, wasNew);
    // A frame refused here stays the consumer's and can be copied by a later call.
    if (!frame || !destination || size > capacity)
        return 0;
    if (size > 0)
        std::memcpy(destination, frame, size);
    return size;
}

const uint8_t* FrameSlot::Latest(size_t* size, bool* wasNew)
{
    const bool taken = TakeNewest();
    if (wasNew)
        *wasNew = taken;
    if (size)
        *size = m_frontHoldsFrame ? m_sizes[m_front] : 0;
    return m_frontHoldsFrame ? Buffer(m_front) : nullptr;
}
