/*
 * Drives QorvNetReceiver with hand-built wire bytes, as a stream and as datagrams, and checks
 * which frames, echoes and refusals come out, without a socket. FeedStream and FeedDatagram play
 * the transport: they get room from PrepareRead, copy the bytes there and report them as read.
 * EchoesDue then drains the echoes owed to the sender, and TakePayload copies out a ready frame.
 * Where a test takes several frames from one receiver, ReleaseHandedOut comes between them. In
 * these tests a frame is a 12-byte header plus payload, and 8 bytes holding the payload length,
 * the trailer, follow on the wire.
 */
#include "LinkTestFrames.h"
#include "io/link/QorvNetReceiver.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace LinkTestFrames;

// Hands stream bytes to the receiver the way the link does: never more than it wants, and a
// pause once the bytes run out. Answers how many bytes it took.
int FeedStream(QorvNetReceiver& receiver, const QByteArray& bytes, bool pause = true)
{
    int taken = 0;
    while (taken < bytes.size()) {
        const int64_t wanted = std::min<int64_t>(receiver.BytesWanted(), bytes.size() - taken);
        // The receiver wants nothing once a frame is ready or reception is blocked. The loop then
        // ends without reporting a pause, and the caller sees from the count how much was left
        // over.
        if (wanted < 1)
            return taken;
        uint8_t* at = receiver.PrepareRead(wanted);
        if (!at)
            return taken;
        std::memcpy(at, bytes.constData() + taken, size_t(wanted));
        receiver.StreamBytesRead(wanted);
        taken += int(wanted);
    }
    // The pause tells the receiver that no more bytes are at hand for now. A caller passes false
    // to leave that report out.
    if (pause)
        receiver.StreamPaused();
    return taken;
}

// Hands over one datagram whole, since a datagram cannot be read in parts. A failed ASSERT leaves
// only this helper, not the test that called it.
void FeedDatagram(QorvNetReceiver& receiver, const QByteArray& datagram)
{
    ASSERT_TRUE(receiver.WantsDatagram(datagram.size()));
    uint8_t* at = receiver.PrepareRead(datagram.size());
    ASSERT_NE(at, nullptr);
    std::memcpy(at, datagram.constData(), size_t(datagram.size()));
    receiver.DatagramRead(datagram.size());
}

int EchoesDue(QorvNetReceiver& receiver, int64_t expectedValue)
{
    int count = 0;
    // TakeEchoDue removes one owed echo per call and answers 0 when none is left. The value to
    // echo is the length of the whole payload, not of the chunk: 300 for each chunk of a 300-byte
    // message.
    for (int64_t value = receiver.TakeEchoDue(); value != 0; value = receiver.TakeEchoDue()) {
        EXPECT_EQ(value, expectedValue);
        ++count;
    }
    return count;
}

// Call this only when FrameReady holds. The result is a deep copy, so it stays valid after
// ReleaseHandedOut.
QByteArray TakePayload(QorvNetReceiver& receiver, uint8_t* typeOut = nullptr)
{
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    const int64_t length = receiver.TakeFrame(type, payload);
    if (typeOut)
        *typeOut = type;
    return QByteArray(reinterpret_cast<const char*>(payload), int(length));
}

// Payload and chunk sizes in bytes, and the echoes the receiver must ask for. Chunks are cut from
// the frame, header included, and the last one is not echoed: 300 + 12 = 312 bytes in chunks of
// 100 make 4 pieces and 3 echoes. Chunk size 0 means one piece and no echo.
struct ChunkCase
{
    int payload;
    int chunk;
    int echoes;
};

class ChunkedFrames : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(ChunkedFrames, streamPieces_areEchoedAndJoined)
{
    const ChunkCase c = GetParam();
    const QByteArray payload = Pattern(c.payload);
    QorvNetReceiver receiver(false);
    const QList<QByteArray> pieces = Pieces(Frame(9, payload), c.payload, c.chunk);
    int echoes = 0;
    for (const QByteArray& piece : pieces) {
        // The frame must not count as ready before its last piece is in, even though earlier
        // trailers already carry the full length.
        ASSERT_FALSE(receiver.FrameReady());
        ASSERT_EQ(FeedStream(receiver, piece), piece.size());
        echoes += EchoesDue(receiver, c.payload);
    }
    EXPECT_EQ(echoes, c.echoes);
    ASSERT_TRUE(receiver.FrameReady());
    uint8_t type = 0;
    EXPECT_EQ(TakePayload(receiver, &type), payload);
    EXPECT_EQ(type, 9);
}

TEST_P(ChunkedFrames, datagramPieces_areEchoedAndJoined)
{
    const ChunkCase c = GetParam();
    const QByteArray payload = Pattern(c.payload, 7);
    QorvNetReceiver receiver(true);
    int echoes = 0;
    for (const QByteArray& piece : Pieces(Frame(3, payload), c.payload, c.chunk)) {
        ASSERT_FALSE(receiver.FrameReady());
        FeedDatagram(receiver, piece);
        echoes += EchoesDue(receiver, c.payload);
    }
    EXPECT_EQ(echoes, c.echoes);
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), payload);
}

// The edges: 312 bytes in chunks of 12 put the header alone in the first of 26 pieces; a chunk of
// 13 holds the header and a single payload byte, leaving 4 bytes for the second piece.
INSTANTIATE_TEST_SUITE_P(Sizes, ChunkedFrames,
    ::testing::Values(ChunkCase { 1, 0, 0 }, ChunkCase { 300, 100, 3 }, ChunkCase { 300, 12, 25 },
        ChunkCase { 5, 13, 1 }, ChunkCase { 100000, 60000, 1 }));

// Once the first trailer has shown the chunk size, later trailers are taken only at their
// positions: payload bytes that equal the length at the end of a read are payload.
TEST(QorvNetReceiver, payloadThatLooksLikeTrailer_isNotTakenForOne)
{
    const int length = 300;
    QByteArray payload = Pattern(length);
    // Payload bytes 150 to 157 are frame bytes 162 to 169, so they are the last 8 of the 70 bytes
    // fed from the second piece below.
    payload.replace(150, 8, Int64Le(length)); // ends a read in the second chunk
    QorvNetReceiver receiver(false);
    const QList<QByteArray> pieces = Pieces(Frame(1, payload), length, 100);
    FeedStream(receiver, pieces[0]);
    ASSERT_EQ(EchoesDue(receiver, length), 1);
    // Frame bytes 100..199, cut right after the look-alike (payload offset 158, frame 170).
    FeedStream(receiver, pieces[1].left(70));
    EXPECT_EQ(EchoesDue(receiver, length), 0);
    // The remaining 38 bytes are 30 of the frame and the real trailer, which is the one that must
    // be echoed.
    FeedStream(receiver, pieces[1].mid(70));
    EXPECT_EQ(EchoesDue(receiver, length), 1);
    FeedStream(receiver, pieces[2]);
    FeedStream(receiver, pieces[3]);
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), payload);
}

TEST(QorvNetReceiver, trailerSplitAcrossReads_isTakenWhenComplete)
{
    QorvNetReceiver receiver(false);
    const QByteArray payload = Pattern(300);
    const QList<QByteArray> pieces = Pieces(Frame(1, payload), 300, 100);
    // 103 bytes are the 100-byte chunk and 3 of its trailer's 8, so the pause after them must not
    // settle where the chunk ends.
    FeedStream(receiver, pieces[0].left(103));
    EXPECT_EQ(EchoesDue(receiver, 300), 0);
    FeedStream(receiver, pieces[0].mid(103));
    EXPECT_EQ(EchoesDue(receiver, 300), 1);
}

TEST(QorvNetReceiver, bytesBehindCompleteFrame_areKeptForTheNext)
{
    QorvNetReceiver receiver(false);
    const QByteArray first = Wire(1, "first message");
    const QByteArray second = Wire(2, "second");
    const QByteArray both = first + second;
    // Written in one go, as when a peer's two sends arrive in one read.
    uint8_t* at = receiver.PrepareRead(both.size());
    std::memcpy(at, both.constData(), size_t(both.size()));
    receiver.StreamBytesRead(both.size());
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), QByteArray("first message"));
    // Releasing the first frame is what brings the second forward; it becomes ready with no
    // further bytes read.
    receiver.ReleaseHandedOut();
    ASSERT_TRUE(receiver.FrameReady());
    uint8_t type = 0;
    EXPECT_EQ(TakePayload(receiver, &type), QByteArray("second"));
    EXPECT_EQ(type, 2);
}

TEST(QorvNetReceiver, streamReads_stopAtTheFrameEnd)
{
    QorvNetReceiver receiver(false);
    const QByteArray both = Wire(1, "one") + Wire(2, "two");
    // A fresh receiver has no earlier frame size to go by, so it takes 23 of the 46 bytes: 12
    // header, 3 payload and 8 trailer.
    const int taken = FeedStream(receiver, both);
    EXPECT_EQ(taken, Wire(1, "one").size()); // the rest stays with the transport
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), QByteArray("one"));
    receiver.ReleaseHandedOut();
    FeedStream(receiver, both.mid(taken));
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), QByteArray("two"));
}

// After a frame that came in one piece the next read asks for as many bytes: a stream of
// messages of one size takes each in one read, and where a shorter frame follows, what was read
// past it is the start of the next one.
TEST(QorvNetReceiver, frameStart_asksForTheLastFramesSizeAndKeepsWhatLiesBehindAShorterOne)
{
    QorvNetReceiver receiver(false);
    const QByteArray first = Wire(1, Pattern(300, 1));
    const QByteArray same = Wire(2, Pattern(300, 2));
    const QByteArray shorter = Wire(3, "short");
    const QByteArray after = Wire(4, Pattern(290, 4));
    EXPECT_EQ(FeedStream(receiver, first), first.size());
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), Pattern(300, 1));
    receiver.ReleaseHandedOut();

    // The whole wire size is meant, 12 + 300 + 8 = 320 bytes, not just the payload.
    EXPECT_EQ(receiver.BytesWanted(), first.size());
    const QByteArray rest = same + shorter + after;
    const int64_t oneRead = receiver.BytesWanted();
    uint8_t* at = receiver.PrepareRead(oneRead);
    std::memcpy(at, rest.constData(), size_t(oneRead));
    receiver.StreamBytesRead(oneRead);
    ASSERT_TRUE(receiver.FrameReady()); // the whole frame in the one read
    EXPECT_EQ(TakePayload(receiver), Pattern(300, 2));
    receiver.ReleaseHandedOut();

    // The shorter frame and the start of the one after it in one read of the same size.
    const int taken = FeedStream(receiver, rest.mid(int(oneRead)), false);
    EXPECT_GT(taken, shorter.size());
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), QByteArray("short"));
    receiver.ReleaseHandedOut();
    FeedStream(receiver, rest.mid(int(oneRead) + taken));
    ASSERT_TRUE(receiver.FrameReady());
    uint8_t type = 0;
    EXPECT_EQ(TakePayload(receiver, &type), Pattern(290, 4));
    EXPECT_EQ(type, 4);
}

// Wire bytes the receiver must refuse, with the payload limit in force while they arrive.
struct RefusedCase
{
    const char* name;
    QByteArray wire;
    int64_t maxPayload;
};

class RefusedFrames : public ::testing::TestWithParam<RefusedCase>
{
};

// A refused frame must stop reception in both modes, and only Reset may start it again. Each mode
// gets its own receiver, so nothing carries over.
TEST_P(RefusedFrames, blockReceptionUntilReset_withoutGrowing)
{
    for (bool datagrams : { false, true }) {
        QorvNetReceiver receiver(datagrams);
        receiver.SetMaxPayloadLength(GetParam().maxPayload);
        const int64_t capacityBefore = receiver.Capacity();
        const QByteArray& wire = GetParam().wire;
        if (datagrams)
            FeedDatagram(receiver, wire);
        else
            FeedStream(receiver, wire);
        EXPECT_TRUE(receiver.Blocked()) << GetParam().name << (datagrams ? " udp" : " tcp");
        EXPECT_FALSE(receiver.FrameReady());
        // The buffer may grow for bytes that really arrived, plus some slack, but not for the
        // length a header merely announces: the hugeLength case claims 1 << 40 bytes and sends
        // none of them.
        EXPECT_LE(receiver.Capacity(), std::max<int64_t>(capacityBefore, wire.size() + 1024));
        EXPECT_EQ(receiver.BytesWanted(), 0);
        EXPECT_FALSE(receiver.WantsDatagram(100));
        receiver.Reset();
        EXPECT_FALSE(receiver.Blocked());
        // A good frame after Reset shows that no byte of the refused one is left in front of it.
        if (datagrams)
            FeedDatagram(receiver, Wire(4, "ok"));
        else
            FeedStream(receiver, Wire(4, "ok"));
        ASSERT_TRUE(receiver.FrameReady());
        EXPECT_EQ(TakePayload(receiver), QByteArray("ok"));
    }
}

QByteArray BadMagic()
{
    QByteArray wire = Wire(1, "payload bytes");
    wire[0] = 0x55;
    return wire;
}

// The header announces 13 bytes while the trailer says 99; such a frame is refused even though all
// its payload arrived.
QByteArray WrongTrailer()
{
    QByteArray wire = Wire(1, "payload bytes");
    wire.replace(wire.size() - 8, 8, Int64Le(99));
    return wire;
}

INSTANTIATE_TEST_SUITE_P(Frames, RefusedFrames,
    ::testing::Values(RefusedCase { "badMagic", BadMagic(), 1 << 20 },
        RefusedCase { "zeroLength", Header(1, 0) + Int64Le(0), 1 << 20 },
        RefusedCase { "negativeLength", Header(1, -5) + Int64Le(-5), 1 << 20 },
        RefusedCase { "hugeLength", Header(1, int64_t(1) << 40) + Int64Le(int64_t(1) << 40),
            int64_t(256) << 20 },
        RefusedCase { "aboveConfiguredMaximum", Wire(1, Pattern(1001)), 1000 },
        RefusedCase { "wrongFinalTrailer", WrongTrailer(), 1 << 20 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QorvNetReceiver, datagramTooShortForTheHeader_blocks)
{
    QorvNetReceiver receiver(true);
    // Without its trailer this datagram holds 8 bytes, fewer than the 12 of a header, so the
    // length cannot be read from it.
    FeedDatagram(receiver, Header(1, 300).left(8) + Int64Le(300));
    EXPECT_TRUE(receiver.Blocked());
}

// Eight bytes are the size of an echo. With none awaited, such a datagram must be dropped, or it
// would be taken for the start of the next frame.
TEST(QorvNetReceiver, strayEightByteDatagram_isNotFrameData)
{
    QorvNetReceiver receiver(true);
    FeedDatagram(receiver, Int64Le(42));
    EXPECT_EQ(receiver.HeldBytes(), 0);
    FeedDatagram(receiver, Wire(5, "after"));
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), QByteArray("after"));
}

// A peer that sends its own message while we wait for the echo of ours: both arrive intact.
TEST(QorvNetReceiver, awaitedEchoBehindPeersFrame_isTakenOutAndFrameKept)
{
    QorvNetReceiver receiver(false);
    // The awaited value is the length of our own message. It differs from the 18 in the trailer of
    // the peer's frame, so the two cannot be confused.
    receiver.AwaitEcho(300);
    // While an echo is awaited the receiver has to read on past a complete frame, since the echo
    // sits behind it in the stream.
    FeedStream(receiver, Wire(7, "peer's own message") + Int64Le(300));
    EXPECT_TRUE(receiver.EchoSeen());
    ASSERT_TRUE(receiver.FrameReady());
    receiver.StopAwaitingEcho();
    EXPECT_EQ(TakePayload(receiver), QByteArray("peer's own message"));
    receiver.ReleaseHandedOut();
    // Nothing may remain: echo bytes left in the buffer would be read as the header of the next
    // frame.
    EXPECT_EQ(receiver.HeldBytes(), 0);
}

TEST(QorvNetReceiver, awaitedEchoBeforePeersFrame_leavesTheFrameWhole)
{
    QorvNetReceiver receiver(false);
    receiver.AwaitEcho(300);
    // The echo is shorter than a header, so the receiver has to recognise it without waiting for
    // 12 bytes.
    FeedStream(receiver, Int64Le(300));
    EXPECT_TRUE(receiver.EchoSeen());
    receiver.StopAwaitingEcho();
    FeedStream(receiver, Wire(7, "next"));
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), QByteArray("next"));
}

TEST(QorvNetReceiver, awaitedEchoDatagram_amongPeersChunks)
{
    QorvNetReceiver receiver(true);
    const QByteArray payload = Pattern(300);
    const QList<QByteArray> pieces = Pieces(Frame(2, payload), 300, 100);
    receiver.AwaitEcho(50);
    FeedDatagram(receiver, pieces[0]);
    EXPECT_EQ(EchoesDue(receiver, 300), 1); // the peer's chunk is echoed while we wait
    // An 8-byte datagram between two chunks is the echo, not frame data, and must leave the
    // half-joined frame as it is.
    FeedDatagram(receiver, Int64Le(50));
    EXPECT_TRUE(receiver.EchoSeen());
    receiver.StopAwaitingEcho();
    for (int i = 1; i < pieces.size(); ++i)
        FeedDatagram(receiver, pieces[i]);
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), payload);
}

TEST(QorvNetReceiver, reserve_keepsHeldBytes)
{
    QorvNetReceiver receiver(false);
    const QByteArray wire = Wire(1, Pattern(40));
    // 30 of the 60 wire bytes: the header and the first 18 payload bytes, which must survive the
    // move to a larger buffer.
    FeedStream(receiver, wire.left(30));
    ASSERT_TRUE(receiver.Reserve(100000));
    // Reserve counts payload bytes, so room for the 12-byte header comes on top.
    EXPECT_GE(receiver.Capacity(), 100012);
    FeedStream(receiver, wire.mid(30));
    ASSERT_TRUE(receiver.FrameReady());
    EXPECT_EQ(TakePayload(receiver), Pattern(40));
}

} // namespace
