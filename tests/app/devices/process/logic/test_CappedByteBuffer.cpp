// Unread child output: kept in arrival order up to the capacity, the oldest bytes dropped first.
#include "app/devices/process/logic/CappedByteBuffer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks which bytes survive in a buffer of fixed capacity and what its calls report. Append()
// returns how many bytes were dropped, counting stored and incoming ones alike. Take() returns
// just the bytes TakeInto() says it copied, and turns a negative length into an empty string.
// Taking empties the buffer even when the reader had room for only part of it.
std::string Take(CappedByteBuffer& buffer, int64_t length)
{
    std::string out(size_t(std::max<int64_t>(length, 0)), '?');
    out.resize(size_t(buffer.TakeInto(out.data(), length)));
    return out;
}

TEST(CappedByteBuffer, keepsBytesInArrivalOrderAcrossTheWrap)
{
    CappedByteBuffer buffer(8);
    EXPECT_EQ(buffer.Append("abcdef", 6), 0);
    EXPECT_EQ(Take(buffer, 4), "abcd"); // "ef" dropped: the reader took what fitted
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Append("123456", 6), 0);
    // The earlier take left nothing behind, so 6 + 2 bytes exactly fill the capacity of 8.
    EXPECT_EQ(buffer.Append("78", 2), 0);
    EXPECT_EQ(Take(buffer, 100), "12345678");
}

TEST(CappedByteBuffer, dropsTheOldestWhenFull)
{
    CappedByteBuffer buffer(8);
    buffer.Append("abcdef", 6);
    EXPECT_EQ(buffer.Append("ghij", 4), 2);
    EXPECT_EQ(Take(buffer, 8), "cdefghij");
}

TEST(CappedByteBuffer, aBlockLargerThanTheCapacityKeepsItsNewestBytes)
{
    CappedByteBuffer buffer(4);
    buffer.Append("xy", 2);
    // Both stored bytes go, and so do the first three of the new block.
    EXPECT_EQ(buffer.Append("abcdefg", 7), 2 + 3);
    EXPECT_EQ(Take(buffer, 4), "defg");
}

TEST(CappedByteBuffer, badArgumentsCopyNothing)
{
    CappedByteBuffer buffer(4);
    EXPECT_EQ(buffer.Append(nullptr, 3), 0);
    EXPECT_EQ(buffer.Append("ab", -1), 0);
    buffer.Append("ab", 2);
    EXPECT_EQ(buffer.TakeInto(nullptr, 2), 0);
    EXPECT_EQ(buffer.Size(), 0) << "the bytes are taken from the program and dropped";
    buffer.Append("ab", 2);
    EXPECT_EQ(Take(buffer, -5), "");
}

} // namespace
