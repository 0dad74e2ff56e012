#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

// A single-producer single-consumer ring of samples (audio bytes between the model thread and
// the audio object's thread). The storage is taken once by the constructor; Write and Read never
// allocate, never lock and never wait, so either side may be the model thread.
//
// Threads: exactly one thread writes (Write, WriteAll, FreeSpace) and exactly one thread reads
// (Read, Available, Discard) at a time; the two may be different and run at once. The producer
// publishes its write position with release ordering after the samples are in place, the
// consumer its read position after it has copied them out, so neither sees a half-copied sample.
// Each side keeps the other's position as it last loaded it and loads it again only when that
// copy shows too little room or too few samples for the call, so a call that finds enough moves
// no cache line that the other side writes. Clear belongs to the consumer. Not copyable; the
// owner deletes it after both sides have stopped.
template <typename T> class SampleRing
{
    static_assert(std::is_trivially_copyable_v<T>, "samples are copied as bytes");

public:
    // Holds up to `capacity` samples. A capacity that cannot be had gives a ring of capacity 0,
    // on which every write and read moves nothing.
    explicit SampleRing(size_t capacity)
    {
        if (capacity < kMaxCapacity)
            m_data.reset(new (std::nothrow) T[capacity + 1]);
        m_slots = m_data ? capacity + 1 : 1;
    }

    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    size_t Capacity() const { return m_slots - 1; }

    // Producer: how many samples fit now.
    size_t FreeSpace() const
    {
        m_readSeen = m_read.load(std::memory_order_acquire);
        return Capacity() - Distance(m_readSeen, m_write.load(std::memory_order_relaxed));
    }

    // Producer: copies as many of the `count` samples as fit; the number copied.
    size_t Write(const T* samples, size_t count)
    {
        if (!samples)
            return 0;
        const size_t write = m_write.load(std::memory_order_relaxed);
        size_t free = Capacity() - Distance(m_readSeen, write);
        if (free < count)
            free = FreeSpace();
        const size_t n = std::min(count, free);
        CopyIn(write, samples, n);
        m_write.store(Advance(write, n), std::memory_order_release);
        return n;
    }

    // Producer: copies all `count` samples or, when they do not all fit, none; true when copied.
    bool WriteAll(const T* samples, size_t count)
    {
        if (!samples)
            return false;
        const size_t write = m_write.load(std::memory_order_relaxed);
        if (count > Capacity() - Distance(m_readSeen, write) && count > FreeSpace())
            return false;
        return Write(samples, count) == count;
    }

    // Consumer: how many samples wait to be read.
    size_t Available() const
    {
        m_writeSeen = m_write.load(std::memory_order_acquire);
        return Distance(m_read.load(std::memory_order_relaxed), m_writeSeen);
    }

    // Consumer: copies up to `count` of the oldest samples out; the number copied.
    size_t Read(T* samples, size_t count)
    {
        if (!samples)
            return 0;
        const size_t read = m_read.load(std::memory_order_relaxed);
        size_t ready = Distance(read, m_writeSeen);
        if (ready < count)
            ready = Available();
        const size_t n = std::min(count, ready);
        CopyOut(read, samples, n);
        m_read.store(Advance(read, n), std::memory_order_release);
        return n;
    }

    // Consumer: drops up to `count` of the oldest samples; the number dropped.
    size_t Discard(size_t count)
    {
        const size_t n = std::min(count, Available());
        const size_t read = m_read.load(std::memory_order_relaxed);
        m_read.store(Advance(read, n), std::memory_order_release);
        return n;
    }

    // Consumer: drops every sample written so far.
    void Clear() { Discard(Available()); }

private:
    size_t Distance(size_t from, size_t to) const
    {
        return to >= from ? to - from : m_slots - from + to;
    }
    size_t Advance(size_t position, size_t n) const
    {
        const size_t next = position + n;
        return next >= m_slots ? next - m_slots : next;
    }
    void CopyIn(size_t position, const T* samples, size_t n)
    {
        if (n == 0)
            return;
        const size_t first = std::min(n, m_slots - position);
        std::memcpy(m_data.get() + position, samples, first * sizeof(T));
        std::memcpy(m_data.get(), samples + first, (n - first) * sizeof(T));
    }
    void CopyOut(size_t position, T* samples, size_t n) const
    {
        if (n == 0)
            return;
        const size_t first = std::min(n, m_slots - position);
        std::memcpy(samples, m_data.get() + position, first * sizeof(T));
        std::memcpy(samples + first, m_data.get(), (n - first) * sizeof(T));
    }

    static constexpr size_t kMaxCapacity = SIZE_MAX / sizeof(T) / 2;

    // One slot stays empty so that a full ring differs from an empty one.
    size_t m_slots = 1;
    std::unique_ptr<T[]> m_data;
    // Each side's line: its own position, and the other's as it last loaded it.
    alignas(64) std::atomic<size_t> m_write { 0 }; // written by the producer only
    mutable size_t m_readSeen = 0; // the producer's alone
    alignas(64) std::atomic<size_t> m_read { 0 }; // written by the consumer only
    mutable size_t m_writeSeen = 0; // the consumer's alone
};
