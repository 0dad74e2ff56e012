/*
 * Tests a table of fixed capacity that gives out number handles for shared objects, so that
 * outside code can hold a number instead of a pointer. Insert gives a handle or 0, Find gives a
 * shared pointer or null, and Remove and TakeAll make the handles they release stale. A handle
 * also travels as a void* through ToPointer and FromPointer. The stress test runs these calls from
 * several threads on one table.
 */
#include "app/core/handover/HandleTable.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Child
{
    explicit Child(int id)
        : m_id(id)
    {
    }
    int m_id;
};

TEST(HandleTable, givenHandlesFindTheirObjects)
{
    HandleTable<Child> table(4);
    const auto first = table.Insert(std::make_shared<Child>(1));
    const auto second = table.Insert(std::make_shared<Child>(2));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    EXPECT_EQ(table.Find(first)->m_id, 1);
    EXPECT_EQ(table.Find(second)->m_id, 2);
    EXPECT_EQ(table.Size(), 2u);
    // Through the model's opaque pointer and back.
    void* opaque = HandleTable<Child>::ToPointer(second);
    EXPECT_EQ(table.Find(HandleTable<Child>::FromPointer(opaque))->m_id, 2);
}

TEST(HandleTable, deletedStaleAndNeverGivenHandlesAreRefused)
{
    HandleTable<Child> table(2);
    const auto handle = table.Insert(std::make_shared<Child>(1));
    ASSERT_TRUE(table.Remove(handle));
    EXPECT_EQ(table.Find(handle), nullptr); // deleted
    EXPECT_EQ(table.Remove(handle), nullptr); // deleted twice
    // The slot comes back with a new generation: the old handle stays stale.
    std::vector<HandleTable<Child>::Handle> later;
    // The table has two slots, so two inserts fill both, and one of them has to reuse the slot of
    // the deleted handle.
    for (int i = 0; i < 2; ++i)
        later.push_back(table.Insert(std::make_shared<Child>(10 + i)));
    for (auto h : later)
        EXPECT_NE(h, handle);
    EXPECT_EQ(table.Find(handle), nullptr);
    // Never given: 0, an index past the table, a pointer-sized value, an unused slot number.
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(0xFFFu), nullptr);
    // With 64-bit pointers this value is too large for a 32-bit handle. It has to give 0 and not
    // be cut down to a number that might match a live entry.
    EXPECT_EQ(HandleTable<Child>::FromPointer(reinterpret_cast<void*>(uintptr_t(1) << 40)), 0u);
    // The flip leaves the bits below kIndexBits alone, so this differs from a live handle in a
    // single higher bit and still has to find nothing.
    EXPECT_EQ(table.Find(later[0] ^ (1u << HandleTable<Child>::kIndexBits)), nullptr);
}

TEST(HandleTable, fullTableAndNullObjectsGiveNoHandle)
{
    HandleTable<Child> table(1);
    EXPECT_EQ(table.Insert(nullptr), 0u);
    EXPECT_NE(table.Insert(std::make_shared<Child>(1)), 0u);
    // The single slot is taken, so the insert is refused; the object already in the table is not
    // pushed out.
    EXPECT_EQ(table.Insert(std::make_shared<Child>(2)), 0u);
    EXPECT_EQ(HandleTable<Child>(100000).Capacity(), HandleTable<Child>::kMaxCapacity);
}

TEST(HandleTable, takeAllEmptiesTheTableAndStalesEveryHandle)
{
    HandleTable<Child> table(3);
    const auto a = table.Insert(std::make_shared<Child>(1));
    const auto b = table.Insert(std::make_shared<Child>(2));
    EXPECT_EQ(table.TakeAll().size(), 2u);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(a), nullptr);
    EXPECT_EQ(table.Find(b), nullptr);
}

TEST(HandleTable, objectFoundByOneThreadOutlivesItsRemovalByAnother)
{
    HandleTable<Child> table(2);
    const auto handle = table.Insert(std::make_shared<Child>(5));
    // The shared pointer keeps the object alive after the table has dropped it, so a user of a
    // found object need not hold off a removal.
    std::shared_ptr<Child> held = table.Find(handle);
    table.Remove(handle);
    EXPECT_EQ(held->m_id, 5);
}

// Four threads create, look up and delete their own objects and probe the others' handles:
// a handle only ever finds the object it was given for, or nothing.
TEST(HandleTable, stress_handlesFindTheirOwnObjectOrNothing)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    HandleTable<Child> table(64);
    std::atomic<uint32_t> published[kThreads];
    // 0 stands for "nothing published yet", as it is not a handle that Insert gives for a stored
    // object.
    for (std::atomic<uint32_t>& handle : published)
        handle = 0;
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // The owner can be read back from the id: thread 2 in round 5 stores 40005, and
                // 40005 / 20000 is 2.
                const int id = t * kRounds + round;
                const auto handle = table.Insert(std::make_shared<Child>(id));
                if (handle == 0)
                    continue;
                published[t].store(handle);
                const auto other = published[(t + 1) % kThreads].load();
                // The neighbour may have removed its object already, so finding nothing is right
                // here. An object that is found has to be the neighbour's.
                if (std::shared_ptr<Child> found = table.Find(other))
                    wrong += found->m_id / kRounds != (t + 1) % kThreads;
                std::shared_ptr<Child> mine = table.Find(handle);
                wrong += !mine || mine->m_id != id;
                wrong += !table.Remove(handle);
                wrong += table.Find(handle) != nullptr;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(table.Size(), 0u);
}

} // namespace
