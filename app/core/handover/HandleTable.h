#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Objects that model code asks for by call (child processes and the like) are handed to it as
// handles from this table, never as pointers. A handle names a slot and the slot's generation:
// removing an object makes every handle to it stale, so a deleted, stale or never-given handle
// finds nothing and is never dereferenced. Handles are never 0 and fit in 32 bits, so they
// travel as the model's `void*` on every target.
//
// Threads: any thread. One short lock guards the slots and is held only to read or change a
// slot, never while an object's own code runs; Find hands out a shared reference, so an object
// that another thread removes meanwhile lives until its last user lets go. The slots are taken
// once by the constructor; Find and Remove never allocate. Owns its objects with the callers
// that hold a reference.
template <typename T> class HandleTable
{
public:
    using Handle = uint32_t;

    static constexpr int kIndexBits = 12;
    // At most this many objects at once.
    static constexpr uint32_t kMaxCapacity = (1u << kIndexBits) - 1;

    explicit HandleTable(uint32_t capacity)
        : m_slots(std::min(capacity, kMaxCapacity))
        , m_free(m_slots.size())
    {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            m_free[i] = i;
        m_freeCount = uint32_t(m_free.size());
    }

    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    uint32_t Capacity() const { return uint32_t(m_slots.size()); }

    // Takes the object in and gives its handle; 0 when the object is null or the table is full.
    Handle Insert(std::shared_ptr<T> object)
    {
        if (!object)
            return 0;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_freeCount == 0)
            return 0;
        // The oldest free slot first, so a slot's handles come back as late as possible.
        const uint32_t index = m_free[m_freeHead];
        m_freeHead = (m_freeHead + 1) % uint32_t(m_free.size());
        --m_freeCount;
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return MakeHandle(index, slot.generation);
    }

    // The object of a handle that this table gave and that has not been removed; null else.
    std::shared_ptr<T> Find(Handle handle) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Slot* slot = SlotOf(handle);
        return slot ? slot->object : nullptr;
    }

    // Takes the object out: every handle to it is stale from now on. Null for a handle that
    // finds nothing.
    std::shared_ptr<T> Remove(Handle handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Slot* slot = const_cast<Slot*>(SlotOf(handle));
        if (!slot)
            return nullptr;
        std::shared_ptr<T> object = std::move(slot->object);
        slot->object.reset();
        slot->generation = (slot->generation + 1) & kGenerationMask;
        const uint32_t index = (handle & kIndexMask) - 1;
        m_free[(m_freeHead + m_freeCount) % uint32_t(m_free.size())] = index;
        ++m_freeCount;
        return object;
    }

    // Takes every object out (clean-up once no caller is left); their handles are stale.
    std::vector<std::shared_ptr<T>> TakeAll()
    {
        std::vector<std::shared_ptr<T>> taken;
        std::vector<Handle> handles;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (uint32_t i = 0; i < m_slots.size(); ++i)
                if (m_slots[i].object)
                    handles.push_back(MakeHandle(i, m_slots[i].generation));
        }
        for (Handle handle : handles)
            if (std::shared_ptr<T> object = Remove(handle))
                taken.push_back(std::move(object));
        return taken;
    }

    uint32_t Size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Capacity() - m_freeCount;
    }

    // The model's opaque handle and back. A pointer that does not fit in 32 bits is no handle.
    static void* ToPointer(Handle handle)
    {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(handle));
    }
    static Handle FromPointer(const void* pointer)
    {
        const uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
        return value > UINT32_MAX ? 0 : Handle(value);
    }

private:
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

    struct Slot
    {
        std::shared_ptr<T> object;
        uint32_t generation = 0;
    };

    static Handle MakeHandle(uint32_t index, uint32_t generation)
    {
        return (generation << kIndexBits) | (index + 1);
    }

    // The slot a live handle names; null for 0, a never-given index or a stale generation.
    const Slot* SlotOf(Handle handle) const
    {
        const uint32_t index = handle & kIndexMask;
        if (index == 0 || index > m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index - 1];
        if (!slot.object || slot.generation != (handle >> kIndexBits))
            return nullptr;
        return &slot;
    }

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free; // a ring of the free slot indexes
    uint32_t m_freeHead = 0;
    uint32_t m_freeCount = 0;
};
