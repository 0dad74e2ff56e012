#include "app/devices/process/logic/CappedByteBuffer.h"

#include <algorithm>
#include <cstring>

CappedByteBuffer::CappedByteBuffer(int64_t capacity)
    : m_bytes(size_t(std::max<int64_t>(capacity, 1)))
{
}

int64_t CappedByteBuffer::Append(const char* data, int64_t count)
{
    if (!data || count <= 0)
        return 0;
    const int64_t capacity = Capacity();
    int64_t dropped = 0;
    if (count > capacity) {
        // Only the newest `capacity` bytes of the data can stay.
        dropped = m_size + (count - capacity);
        data += count - capacity;
        count = capacity;
        m_start = 0;
        m_size = 0;
    } else if (m_size + count > capacity) {
        const int64_t excess = m_size + count - capacity;
        m_start = (m_start + excess) % capacity;
        m_size -= excess;
        dropped = excess;
    }
    const int64_t end = (m_start + m_size) % capacity;
    const int64_t first = std::min(count, capacity - end);
    std::memcpy(m_bytes.data() + end, data, size_t(first));
    std::memcpy(m_bytes.data(), data + first, size_t(count - first));
    m_size += count;
    return dropped;
}

int64_t CappedByteBuffer::TakeInto(char* out, int64_t length)
{
    const int64_t copied = out ? std::clamp<int64_t>(length, 0, m_size) : 0;
    const int64_t capacity = Capacity();
    const int64_t first = std::min(copied, capacity - m_start);
    if (copied > 0) {
        std::memcpy(out, m_bytes.data() + m_start, size_t(first));
        std::memcpy(out + first, m_bytes.data(), size_t(copied - first));
    }
    Clear();
    return copied;
}

void CappedByteBuffer::Clear()
{
    m_start = 0;
    m_size = 0;
}
