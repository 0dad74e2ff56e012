#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The latest value of something that one thread measures and others read (sensor readings, a
// GPS fix, a settings snapshot), behind a sequence lock: the writer never waits, and a reader
// gets a whole value from one Store, never a mix of two. No allocation, no lock.
//
// Threads: one writer thread at a time (Store); any number of reader threads (Load, Sequence).
// The writer makes the sequence odd, stores the value's words and makes it even again (release);
// a reader copies the words between two reads of the same even sequence, else tries again, at
// most a bounded number of times, so a reader on the model thread is never held up by a writer
// that was descheduled halfway. The words are relaxed atomics, so copying races with nothing.
template <typename T> class LatestValueSlot
{
    static_assert(std::is_trivially_copyable_v<T>, "the value is copied as words");

public:
    // How often a reader tries before it gives up on a writer that is busy.
    static constexpr int kReadAttempts = 64;

    LatestValueSlot() { Store(T {}); }
    explicit LatestValueSlot(const T& initial) { Store(initial); }

    LatestValueSlot(const LatestValueSlot&) = delete;
    LatestValueSlot& operator=(const LatestValueSlot&) = delete;

    // Writer: makes `value` the latest.
    void Store(const T& value)
    {
        uint64_t words[kWords] = {};
        std::memcpy(words, &value, sizeof(T));
        const uint64_t sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int i = 0; i < kWords; ++i)
            m_words[i].store(words[i], std::memory_order_relaxed);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    // Reader: copies the latest value into `out`; false (and `out` untouched) when the writer
    // was busy on every attempt.
    bool Load(T& out) const
    {
        for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
            const uint64_t before = m_sequence.load(std::memory_order_acquire);
            if (before & 1)
                continue;
            uint64_t words[kWords];
            for (int i = 0; i < kWords; ++i)
                words[i] = m_words[i].load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (m_sequence.load(std::memory_order_relaxed) != before)
                continue;
            std::memcpy(&out, words, sizeof(T));
            return true;
        }
        return false;
    }

    // Reader: grows by 2 with every Store (the constructor's store included), so a reader can
    // tell whether a new value came since it last looked.
    uint64_t Sequence() const { return m_sequence.load(std::memory_order_acquire) & ~uint64_t(1); }

private:
    static constexpr int kWords = int((sizeof(T) + sizeof(uint64_t) - 1) / sizeof(uint64_t));

    std::atomic<uint64_t> m_sequence { 0 };
    std::atomic<uint64_t> m_words[kWords];
};
