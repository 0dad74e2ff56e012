#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

// Fixed-capacity rings that overwrite their oldest entry: CirArrayF (float values), CirArrayI
// (unsigned 64-bit sample times) and CirArrayP (pointers to point records, not owned). Logical
// index 0 is the oldest entry. A ring takes its storage once in SetSize and never allocates
// again, so appends are safe on the model thread. No locking inside: the owner guards a ring
// (a time-plot channel with its busy flag, a plot window with its data lock).
template <typename T> class CirArray
{
public:
    CirArray() = default;
    virtual ~CirArray() { delete[] m_data; }

    CirArray(const CirArray&) = delete;
    CirArray& operator=(const CirArray&) = delete;

    // Drops the storage and, for a capacity above 0, allocates that many zeroed slots. When the
    // memory cannot be had the ring stays without storage (every write does nothing).
    void SetSize(uint64_t capacity)
    {
        delete[] m_data;
        m_data = nullptr;
        m_write = m_read = m_capacity = 0;
        m_full = 0;
        if (capacity == 0)
            return;
        m_data = new (std::nothrow) T[capacity]();
        if (m_data)
            m_capacity = capacity;
    }

    void Clear()
    {
        m_write = m_read = 0;
        m_full = 0;
    }

    void Append(T element)
    {
        if (m_capacity == 0)
            return;
        Append();
        m_data[Previous(m_write)] = element;
    }

    // Makes the slot at the write position the newest entry, keeping what it holds.
    void Append()
    {
        if (m_capacity == 0)
            return;
        if (m_full)
            m_read = Next(m_read);
        m_write = Next(m_write);
        if (m_write == m_read)
            m_full = 1;
    }

    T Remove()
    {
        if (IsEmpty())
            return T();
        const T oldest = m_data[m_read];
        m_read = Next(m_read);
        m_full = 0;
        return oldest;
    }

    bool IsEmpty() const { return m_write == m_read && !m_full; }
    bool IsFull() const { return m_full != 0; }

    uint64_t GetCount() const
    {
        if (m_full)
            return m_capacity;
        // Both positions lie below the capacity: one comparison instead of a 64-bit division.
        return m_write >= m_read ? m_write - m_read : m_write + m_capacity - m_read;
    }

    uint64_t GetAllocatedSize() const { return m_capacity; }

    // Any index below the capacity is accepted; indices at or above the count reach slots that
    // hold no stored entry. Indices at or above the capacity read the empty value.
    T GetAt(uint64_t index) const
    {
        if (index >= m_capacity)
            return T();
        return m_data[Slot(index)];
    }

    void SetAt(uint64_t index, T element)
    {
        if (index < m_capacity)
            m_data[Slot(index)] = element;
    }

    // The stored entries from logical `index` on that lie one after another in memory: a
    // pointer to the first and, in `length`, how many follow without wrapping (0 past the count).
    const T* Segment(uint64_t index, uint64_t& length) const
    {
        const uint64_t count = GetCount();
        length = 0;
        if (index >= count)
            return nullptr;
        const uint64_t slot = Slot(index);
        length = std::min(count - index, m_capacity - slot);
        return m_data + slot;
    }
    T GetFirst() const { return m_capacity ? m_data[m_read] : T(); }
    T GetLast() const { return m_capacity ? m_data[Previous(m_write)] : T(); }

protected:
    // Segment search shared by the three rings: finds i with entry(i) <= key < entry(i + 1),
    // see the class notes of each ring for how keys compare.
    template <typename Key, typename Matches, typename Greater>
    bool SearchSegment(const Key& key, uint64_t& index, Matches matches, Greater greater) const
    {
        const uint64_t n = GetCount();
        if (n == 0)
            return false;
        if (n == 1) {
            index = 0;
            return true;
        }
        uint64_t hi = n - 1;
        uint64_t lo = 0;
        uint64_t step = hi / 2;
        uint64_t mid = step;
        for (;;) {
            const T entry = GetAt(mid);
            if (matches(entry, key))
                break;
            if (greater(entry, key)) {
                hi = mid;
                if (step == 0)
                    break;
            } else {
                if (mid == hi - 1)
                    break;
                lo = mid;
            }
            step = (hi - lo) / 2;
            mid = lo + step;
        }
        index = mid;
        return true;
    }

private:
    uint64_t Next(uint64_t pos) const { return pos + 1 == m_capacity ? 0 : pos + 1; }
    uint64_t Previous(uint64_t pos) const { return pos == 0 ? m_capacity - 1 : pos - 1; }
    uint64_t Slot(uint64_t index) const
    {
        const uint64_t slot = m_read + index;
        return slot > m_capacity - 1 ? slot - m_capacity : slot;
    }

    T* m_data = nullptr;
    uint64_t m_write = 0;
    uint64_t m_read = 0;
    uint64_t m_capacity = 0;
    uint8_t m_full = 0;
};

// Float values; a key matches an entry within 0.0001.
class CirArrayF final : public CirArray<float>
{
public:
    bool Search(float key, uint64_t& index) const
    {
        return SearchSegment(
            key, index, [](float e, float k) { return std::fabs(e - k) < 0.0001f; },
            [](float e, float k) { return e > k; });
    }
};

// Sample times in nanoseconds. Keys compare as integers: a float cannot tell samples a few
// microseconds apart once a run has gone on for seconds.
class CirArrayI final : public CirArray<uint64_t>
{
public:
    bool Search(uint64_t key, uint64_t& index) const
    {
        return SearchSegment(
            key, index, [](uint64_t e, uint64_t k) { return e == k; },
            [](uint64_t e, uint64_t k) { return e > k; });
    }

    // A float key is taken down to the whole nanosecond below it, which finds the same segment.
    bool Search(float key, uint64_t& index) const { return Search(KeyFromFloat(key), index); }
    bool Search(double key, uint64_t& index) const { return Search(KeyFromFloat(key), index); }

private:
    static uint64_t KeyFromFloat(double key)
    {
        if (!(key > 0.0))
            return 0;
        if (key >= 18446744073709551615.0)
            return UINT64_MAX;
        return uint64_t(std::floor(key));
    }
};

// Pointers to point records, compared as addresses. The ring owns only its slot array.
class CirArrayP final : public CirArray<void*>
{
public:
    bool Search(void* key, uint64_t& index) const
    {
        return SearchSegment(
            key, index, [](void* e, void* k) { return e == k; },
            [](void* e, void* k) { return uintptr_t(e) > uintptr_t(k); });
    }
};
