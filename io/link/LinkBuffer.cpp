/*
 * Allocates the storage and swaps in a larger block on demand.
 */
#include "io/link/LinkBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

LinkBuffer::LinkBuffer(int64_t capacity)
{
    Ensure(capacity, capacity);
}

bool LinkBuffer::Ensure(int64_t needed, int64_t newCapacity, int64_t keepBytes)
{
    // Testing m_data lets the constructor allocate even for capacity 0, when 0 >= 0 would already
    // pass.
    if (m_data && m_capacity >= needed)
        return true;
    newCapacity = std::max<int64_t>(newCapacity, 0);
    // Keeps the sum with kSlack below from overflowing.
    if (uint64_t(newCapacity) > uint64_t(INT64_MAX) - kSlack)
        return false;
    std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[size_t(newCapacity + kSlack)]());
    if (!fresh)
        return false;
    // Bounded by both blocks: keeping 50 bytes of an old 20 copies 20.
    const int64_t kept = std::min({ keepBytes, m_capacity, newCapacity });
    if (m_data && kept > 0)
        std::memcpy(fresh.get(), m_data.get(), size_t(kept));
    m_data = std::move(fresh);
    m_capacity = newCapacity;
    return true;
}
