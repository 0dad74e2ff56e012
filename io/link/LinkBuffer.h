#pragma once

#include <cstdint>
#include <memory>

// A heap byte buffer of the framed link with a recorded capacity. Every buffer is allocated
// 8 bytes beyond its capacity: room for a chunk trailer behind a frame that fills it.
//
// Threads: owned by one link object and used by its one thread. Grows only.
class LinkBuffer
{
public:
    static constexpr int64_t kSlack = 8;

    explicit LinkBuffer(int64_t capacity = 0);

    uint8_t* Data() const { return m_data.get(); }
    int64_t Capacity() const { return m_capacity; }

    // When the capacity is below `needed`, replaces the storage by one of `newCapacity` bytes
    // (zero-filled) that keeps the first `keepBytes` bytes. False when the allocation fails;
    // the old storage then stays.
    bool Ensure(int64_t needed, int64_t newCapacity, int64_t keepBytes = 0);

private:
    std::unique_ptr<uint8_t[]> m_data;
    int64_t m_capacity = 0;
};
