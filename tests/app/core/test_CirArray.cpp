/*
 * Exercises the ring buffer types of CirArray.h as bounded queues and as sorted sequences to
 * search. A test sets the capacity with SetSize, appends values and reads them back by logical
 * index, where 0 is the oldest entry kept, so the expected numbers do not depend on where the ring
 * has wrapped. The search tests need ascending entries and expect the index of the segment that
 * holds the key, held within 0 to count - 2. Several tests start the output index at an odd value,
 * so that an untouched index can be told from a written one.
 */
#include "app/core/CirArray.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// T is deduced from the braced list alone, not from the ring, so the values in one call must share
// one type. That is why callers write 1.0f or uint64_t(10).
template <typename Ring, typename T> void Fill(Ring& ring, std::initializer_list<T> values)
{
    for (T v : values)
        ring.Append(v);
}

TEST(CirArray, fullRingDropsOldest)
{
    CirArrayF ring;
    ring.SetSize(3);
    // With capacity 3 the fourth value pushes out 1.0, which leaves 2, 3, 4 at logical indexes 0
    // to 2.
    Fill(ring, { 1.0f, 2.0f, 3.0f, 4.0f });
    EXPECT_EQ(ring.GetCount(), 3u);
    EXPECT_EQ(ring.GetFirst(), 2.0f);
    EXPECT_EQ(ring.GetLast(), 4.0f);
    EXPECT_EQ(ring.GetAt(0), 2.0f);
    EXPECT_EQ(ring.GetAt(2), 4.0f);
    EXPECT_TRUE(ring.IsFull());

    // Remove takes the oldest entry and the others move down one logical index: 3.0 goes from
    // index 1 to 0.
    EXPECT_EQ(ring.Remove(), 2.0f);
    EXPECT_FALSE(ring.IsFull());
    EXPECT_EQ(ring.GetCount(), 2u);
    EXPECT_EQ(ring.GetAt(0), 3.0f);
    EXPECT_EQ(ring.GetAt(1), 4.0f);
}

TEST(CirArray, capacityOneKeepsOnlyTheLastAndStaysFull)
{
    CirArrayI ring;
    ring.SetSize(1);
    for (uint64_t v : { 5u, 6u, 7u }) {
        ring.Append(v);
        EXPECT_TRUE(ring.IsFull());
        EXPECT_EQ(ring.GetCount(), 1u);
        EXPECT_EQ(ring.GetLast(), v);
        EXPECT_EQ(ring.GetFirst(), v);
    }
}

TEST(CirArray, removeOnEmptyGivesEmptyValueAndChangesNothing)
{
    CirArrayF f;
    f.SetSize(2);
    EXPECT_EQ(f.Remove(), 0.0f);
    EXPECT_TRUE(f.IsEmpty());
    CirArrayP p;
    p.SetSize(2);
    EXPECT_EQ(p.Remove(), nullptr);
    EXPECT_EQ(p.GetCount(), 0u);
}

TEST(CirArray, wrapsManyTimesAndKeepsOrder)
{
    CirArrayI ring;
    ring.SetSize(5);
    for (uint64_t i = 0; i < 1003; ++i)
        ring.Append(i);
    // 1003 appends store 0 to 1002, so the last five are 998 to 1002 and index k holds 998 + k.
    ASSERT_EQ(ring.GetCount(), 5u);
    for (uint64_t k = 0; k < 5; ++k)
        EXPECT_EQ(ring.GetAt(k), 998 + k);
    // Draining and refilling across the wrap point.
    EXPECT_EQ(ring.Remove(), 998u);
    EXPECT_EQ(ring.Remove(), 999u);
    // Two removals leave 1000, 1001 and 1002. The append then makes four entries without dropping
    // any, as the capacity is 5.
    ring.Append(2000);
    EXPECT_EQ(ring.GetCount(), 4u);
    EXPECT_EQ(ring.GetFirst(), 1000u);
    EXPECT_EQ(ring.GetLast(), 2000u);
}

TEST(CirArray, appendWithoutArgumentExposesPresetSlot)
{
    int records[4];
    CirArrayP ring;
    ring.SetSize(4);
    for (uint64_t i = 0; i < 4; ++i)
        ring.SetAt(i, &records[i]);
    // Append without a value raises the count but leaves the slot's content alone, so the pointer
    // stored earlier by SetAt becomes the last entry. This lets a caller preset a pool of records
    // and hand them out in turn.
    ring.Append();
    EXPECT_EQ(ring.GetLast(), &records[0]);
    ring.Append();
    EXPECT_EQ(ring.GetLast(), &records[1]);
    EXPECT_EQ(ring.GetAt(ring.GetCount() - 1), &records[1]);
}

TEST(CirArray, clearEmptiesButKeepsSlots)
{
    CirArrayF ring;
    ring.SetSize(3);
    Fill(ring, { 7.0f, 8.0f });
    ring.Clear();
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.GetCount(), 0u);
    // GetAt still returns stored values while the count is 0, so callers must check the count
    // themselves.
    EXPECT_EQ(ring.GetAt(0), 7.0f);
    EXPECT_EQ(ring.GetAt(1), 8.0f);
}

TEST(CirArray, withoutStorageEverythingIsANoOp)
{
    CirArrayF ring;
    ring.SetSize(3);
    ring.Append(1.0f);
    // Resizing to 0 drops the storage along with the entry appended before. From here on, writes
    // are ignored and reads give the empty value.
    ring.SetSize(0);
    ring.Append(2.0f);
    ring.Append();
    ring.SetAt(0, 3.0f);
    EXPECT_EQ(ring.GetCount(), 0u);
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.GetAllocatedSize(), 0u);
    EXPECT_EQ(ring.GetAt(0), 0.0f);
    EXPECT_EQ(ring.GetFirst(), 0.0f);
    EXPECT_EQ(ring.GetLast(), 0.0f);
    EXPECT_EQ(ring.Remove(), 0.0f);
    // 77 must survive, because a failed search leaves the caller's index as it was.
    uint64_t index = 77;
    EXPECT_FALSE(ring.Search(1.0f, index));
    EXPECT_EQ(index, 77u);
}

TEST(CirArray, setSizeZeroesSlots)
{
    CirArrayI ring;
    ring.SetSize(4);
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(ring.GetAt(i), 0u);
}

struct SearchCase
{
    float key;
    bool found;
    uint64_t index;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case in its output
// instead of raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << "key " << c.key;
}

class FloatSearch : public testing::TestWithParam<SearchCase>
{
};

TEST_P(FloatSearch, findsTheSegmentHoldingTheKey)
{
    CirArrayF ring;
    ring.SetSize(8);
    // Four entries form three segments, so the index runs from 0 to 2. A key equal to an inner
    // entry belongs to the segment that starts there: 3.0 gives 2. Keys outside the range go to
    // the nearest end: 0.5 gives 0 and 9.0 gives 2.
    Fill(ring, { 1.0f, 2.0f, 3.0f, 4.0f });
    uint64_t index = 99;
    EXPECT_EQ(ring.Search(GetParam().key, index), GetParam().found);
    EXPECT_EQ(index, GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Keys, FloatSearch,
    testing::Values(SearchCase { 2.5f, true, 1 }, SearchCase { 0.5f, true, 0 },
        SearchCase { 9.0f, true, 2 }, SearchCase { 2.00005f, true, 1 },
        SearchCase { 1.0f, true, 0 }, SearchCase { 4.0f, true, 2 }, SearchCase { 3.0f, true, 2 }));

TEST(CirArraySearch, emptyAndSingleEntry)
{
    CirArrayF ring;
    ring.SetSize(4);
    uint64_t index = 42;
    EXPECT_FALSE(ring.Search(1.0f, index));
    EXPECT_EQ(index, 42u);
    // One entry forms no segment, yet the search succeeds with index 0 whatever the distance to
    // the key.
    ring.Append(5.0f);
    EXPECT_TRUE(ring.Search(-100.0f, index));
    EXPECT_EQ(index, 0u);
}

TEST(CirArraySearch, integerTimes)
{
    CirArrayI ring;
    ring.SetSize(3);
    Fill(ring, { uint64_t(10), uint64_t(20), uint64_t(30) });
    uint64_t index = 9;
    // An integer ring takes float keys as well as integer ones, and both must give the same
    // segment.
    ASSERT_TRUE(ring.Search(20.0f, index));
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(ring.Search(25.0f, index));
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(ring.Search(uint64_t(25), index));
    EXPECT_EQ(index, 1u);
}

TEST(CirArraySearch, nanosecondTimesOneMicrosecondApartAfterSeconds)
{
    // 5 s into a run, samples 1 us apart: a float key cannot tell these apart, an integer can.
    const uint64_t base = 5000000000ull;
    CirArrayI ring;
    ring.SetSize(100);
    for (uint64_t i = 0; i < 100; ++i)
        ring.Append(base + i * 1000);
    // 100 samples form 99 segments. The key lies halfway between samples i and i + 1, so the
    // answer must be i.
    for (uint64_t i = 0; i < 99; ++i) {
        uint64_t index = 0;
        ASSERT_TRUE(ring.Search(base + i * 1000 + 500, index));
        EXPECT_EQ(index, i);
    }
}

TEST(CirArraySearch, searchAfterWrapUsesLogicalOrder)
{
    CirArrayI ring;
    ring.SetSize(4);
    for (uint64_t t = 1; t <= 6; ++t)
        ring.Append(t * 100); // holds 300, 400, 500, 600
    // 450 lies between 400 at index 1 and 500 at index 2, which gives 1. 100 has already been
    // overwritten and falls before the oldest entry, so it gives 0.
    uint64_t index = 0;
    ASSERT_TRUE(ring.Search(uint64_t(450), index));
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(ring.Search(uint64_t(100), index));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(ring.Search(uint64_t(600), index));
    EXPECT_EQ(index, 2u);
}

TEST(CirArraySearch, pointersCompareAsAddresses)
{
    int block[5];
    CirArrayP ring;
    ring.SetSize(5);
    for (int& b : block)
        ring.Append(&b);
    uint64_t index = 0;
    ASSERT_TRUE(ring.Search(&block[3], index));
    EXPECT_EQ(index, 3u);
    ASSERT_TRUE(ring.Search(&block[4], index));
    EXPECT_EQ(index, 3u); // the last entry is never visited
}

} // namespace
