/*
 * Puts two SimSharedMemory objects on one key within a process: the one built with true creates
 * the segment, the one built with false attaches to it. The segment holds a single message, which
 * a write replaces and a read takes, and taking it is what the writer sees as the acknowledgement.
 * The cases cover the size limits, overwriting, the start order and a segment smaller than
 * expected.
 */
#include "io/channels/SimSharedMemory.h"

#include <QSharedMemory>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Process id and test name together keep parallel runs and neighbouring cases out of the same
// segment.
QString UniqueKey(const char* name)
{
    return QStringLiteral("qorv-test-%1-%2").arg(getpid()).arg(name);
}

// The raw answer goes out through result, since 0 (nothing new) and -1 (refused) both return an
// empty array.
QByteArray Read(SimSharedMemory& box, int capacity, int* result)
{
    QByteArray buffer(capacity, '\0');
    *result = box.Read(reinterpret_cast<uint8_t*>(buffer.data()), capacity);
    return buffer.left(std::max(*result, 0));
}

TEST(SimSharedMemory, messageOfExactlyTheDataSize_isReadBackWhole)
{
    const QString key = UniqueKey("exact");
    SimSharedMemory writer(true, 32, key);
    SimSharedMemory reader(false, 32, key);
    ASSERT_EQ(writer.IsOpen(), 1);
    ASSERT_EQ(reader.IsOpen(), 1);
    const QByteArray message(32, 'm');
    EXPECT_EQ(writer.Write(reinterpret_cast<const uint8_t*>(message.constData()), 32), 32);
    EXPECT_EQ(writer.IsWriteAcknowledged(), 0);
    int result = 0;
    EXPECT_EQ(Read(reader, 32, &result), message);
    EXPECT_EQ(result, 32);
    EXPECT_EQ(writer.IsWriteAcknowledged(), 1);
    EXPECT_EQ(Read(reader, 32, &result), QByteArray());
    EXPECT_EQ(result, 0); // nothing new
    // One byte above the data size is refused. The literal is far shorter than 33 bytes, so the
    // length has to be checked before anything is copied.
    EXPECT_EQ(writer.Write(reinterpret_cast<const uint8_t*>("x"), 33), -1);
    EXPECT_EQ(writer.Write(reinterpret_cast<const uint8_t*>("x"), -1), -1);
}

TEST(SimSharedMemory, twoWritesBeforeOneRead_deliverOnlyTheSecond)
{
    const QString key = UniqueKey("two");
    SimSharedMemory writer(true, 16, key);
    SimSharedMemory reader(false, 16, key);
    writer.Write(reinterpret_cast<const uint8_t*>("first"), 5);
    EXPECT_EQ(writer.IsWriteAcknowledged(), 0);
    // This write does not wait for the acknowledgement, so "first" is lost.
    writer.Write(reinterpret_cast<const uint8_t*>("second"), 6);
    int result = 0;
    EXPECT_EQ(Read(reader, 16, &result), QByteArray("second"));
}

TEST(SimSharedMemory, readIntoTooSmallBuffer_answersMinus1AndTakesTheMessage)
{
    const QString key = UniqueKey("small");
    SimSharedMemory writer(true, 16, key);
    SimSharedMemory reader(false, 16, key);
    writer.Write(reinterpret_cast<const uint8_t*>("too long"), 8);
    int result = 0;
    // Eight bytes do not fit into four. The refused read still uses the message up, so the next
    // one finds nothing and the writer sees it acknowledged.
    Read(reader, 4, &result);
    EXPECT_EQ(result, -1);
    Read(reader, 16, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(writer.IsWriteAcknowledged(), 1);
}

TEST(SimSharedMemory, readerComingUpFirst_attachesLater)
{
    const QString key = UniqueKey("late");
    SimSharedMemory reader(false, 16, key);
    EXPECT_EQ(reader.IsOpen(), -1);
    int result = 0;
    Read(reader, 16, &result);
    EXPECT_EQ(result, 0);
    SimSharedMemory writer(true, 16, key);
    // The same reader object gets in now: IsOpen tries to attach again after an earlier -1.
    EXPECT_EQ(reader.IsOpen(), 1);
    EXPECT_EQ(reader.IsAccessible(), 0);
    writer.Write(reinterpret_cast<const uint8_t*>("now"), 3);
    EXPECT_EQ(Read(reader, 16, &result), QByteArray("now"));
}

// The other side may have been given a larger size than the segment really has.
TEST(SimSharedMemory, sizesAreCheckedAgainstTheRealSegment)
{
    const QString key = UniqueKey("real");
    SimSharedMemory creator(true, 16, key);
    SimSharedMemory optimist(false, 4096, key);
    ASSERT_EQ(optimist.IsOpen(), 1);
    EXPECT_EQ(optimist.DataCapacity(), 16);
    const QByteArray big(1000, 'b');
    EXPECT_EQ(optimist.Write(reinterpret_cast<const uint8_t*>(big.constData()), 1000), -1);

    // A length word that claims more than the segment holds is refused, not copied.
    QSharedMemory raw(key);
    ASSERT_TRUE(raw.attach());
    // The lock keeps the other side from seeing only one of the two words changed.
    raw.lock();
    auto* words = static_cast<int32_t*>(raw.data());
    words[0] = 77;
    words[2] = 1000;
    raw.unlock();
    int result = 0;
    // The buffer could take the claimed 1000 bytes, so the -1 comes from the segment's own 16 and
    // not from the reader's capacity.
    QByteArray buffer(4096, '\0');
    result = optimist.Read(reinterpret_cast<uint8_t*>(buffer.data()), 4096);
    EXPECT_EQ(result, -1);
}

} // namespace
