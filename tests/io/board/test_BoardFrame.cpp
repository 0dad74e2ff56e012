/*
 * Checks the frame layer in both directions with byte tables: Seal puts a header in front of a
 * payload, and Receiver judges from the arriving bytes whether a frame is complete, short, refused
 * or too large for the buffer. A frame is a code byte, a 16-bit length, a checksum and the
 * payload; if that makes an odd number of bytes, a pad byte follows and the top bit of the code
 * byte is set. The last tests cover the checksum, copy, conversion and range helpers.
 */
#include "io/board/BoardFrame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// Seal works in place, so the payload is put behind 4 free header bytes, and the fifth extra byte
// is room for a pad. The 0xEE filler makes a header or pad byte that was not written show up in
// the comparison.
Bytes SealPayload(uint8_t code, const Bytes& payload)
{
    Bytes frame(payload.size() + 5, 0xEE);
    std::copy(payload.begin(), payload.end(), frame.begin() + 4);
    const int wire = BoardFrame::Seal(frame.data(), code, int(payload.size()));
    frame.resize(size_t(wire));
    return frame;
}

struct SealCase
{
    const char* name;
    uint8_t code;
    Bytes payload;
    Bytes wire;
};

class FrameSealTable : public testing::TestWithParam<SealCase>
{
};

TEST_P(FrameSealTable, producesTheWireBytes)
{
    EXPECT_EQ(SealPayload(GetParam().code, GetParam().payload), GetParam().wire);
}

// The checksum is the payload sum modulo 256: 0xFF + 0x02 + 0x01 = 0x102 goes out as 0x02. That
// frame has 7 bytes, so 0x74 becomes 0xF4 and a zero follows.
INSTANTIATE_TEST_SUITE_P(BoardFrame, FrameSealTable,
    testing::Values(
        // [6] has n = 1: a 5-byte frame, so the pad bit is set and one byte follows.
        SealCase { "pingRequest", 0x74, { 6 }, { 0xF4, 1, 0, 6, 6, 0 } },
        SealCase { "pingReply", 0x75, { 6 }, { 0xF5, 1, 0, 6, 6, 0 } },
        SealCase { "emptyPayload", 0x75, {}, { 0x75, 0, 0, 0 } },
        SealCase { "evenFrameHasNoPad", 0x74, { 4, 0 }, { 0x74, 2, 0, 4, 4, 0 } },
        SealCase { "checksumWrapsModulo256", 0x74, { 0xFF, 0x02, 0x01 },
            { 0xF4, 3, 0, 0x02, 0xFF, 0x02, 0x01, 0 } }),
    [](const testing::TestParamInfo<SealCase>& info) { return std::string(info.param.name); });

// The field reported is compared only when the status is Complete; the other rows leave it 0.
struct ReceiveCase
{
    const char* name;
    Bytes arriving;
    std::vector<int> chunks; // bytes per read
    int capacity;
    BoardFrame::Receiver::Status status;
    int reported;
};

class FrameReceiveTable : public testing::TestWithParam<ReceiveCase>
{
};

TEST_P(FrameReceiveTable, appliesTheAcceptRule)
{
    const ReceiveCase& c = GetParam();
    Bytes buffer(size_t(c.capacity) + 1, 0);
    BoardFrame::Receiver receiver(buffer.data(), c.capacity);
    size_t at = 0;
    for (int chunk : c.chunks) {
        // A read is limited to the space left. With a capacity of 6 the 8-byte frame can never
        // arrive whole, so Overflow has to be found from the length in the header.
        const int n = std::min(chunk, receiver.SpaceLeft());
        std::copy(c.arriving.begin() + long(at), c.arriving.begin() + long(at) + n,
            receiver.WritePointer());
        at += size_t(n);
        if (receiver.Commit(n) != BoardFrame::Receiver::Incomplete)
            break;
    }
    EXPECT_EQ(receiver.status(), c.status);
    if (c.status == BoardFrame::Receiver::Complete)
        EXPECT_EQ(receiver.ReportedLength(), c.reported);
}

// The pad is awaited but not counted: 6 bytes arrive and 5 are reported, and without the pad the
// frame stays Incomplete. Surplus bytes do count, so a 4-byte frame with 2 more reports 6. A wrong
// first byte is refused before any length is known.
INSTANTIATE_TEST_SUITE_P(BoardFrame, FrameReceiveTable,
    testing::Values(ReceiveCase { "pingReplyWithPadIsFiveBytes", { 0xF5, 1, 0, 6, 6, 0 }, { 6 },
                        4000, BoardFrame::Receiver::Complete, 5 },
        ReceiveCase { "pingReplyByteByByte", { 0xF5, 1, 0, 6, 6, 0 }, { 1, 1, 1, 1, 1, 1 }, 4000,
            BoardFrame::Receiver::Complete, 5 },
        ReceiveCase { "padStillMissingIsIncomplete", { 0xF5, 1, 0, 6, 6 }, { 5 }, 4000,
            BoardFrame::Receiver::Incomplete, 0 },
        ReceiveCase {
            "emptyFrame", { 0x75, 0, 0, 0 }, { 4 }, 4000, BoardFrame::Receiver::Complete, 4 },
        ReceiveCase { "firstByte0x77IsRefusedAtOnce", { 0x77 }, { 1 }, 4000,
            BoardFrame::Receiver::Refused, 0 },
        ReceiveCase { "errorReplyIsAFrame", { 0x76, 0, 0, 0 }, { 4 }, 4000,
            BoardFrame::Receiver::Complete, 4 },
        ReceiveCase { "bufferSmallerThanFrameFails", { 0x75, 4, 0, 10, 1, 2, 3, 4 }, { 8 }, 6,
            BoardFrame::Receiver::Overflow, 0 },
        ReceiveCase { "bytesBeyondTheFrameCount", { 0x75, 0, 0, 0, 0x75, 0 }, { 6 }, 4000,
            BoardFrame::Receiver::Complete, 6 }),
    [](const testing::TestParamInfo<ReceiveCase>& info) { return std::string(info.param.name); });

TEST(BoardFrame, receiverClearsThePadBitInTheBuffer)
{
    Bytes buffer = { 0xF5, 1, 0, 6, 6, 0 };
    BoardFrame::Receiver receiver(buffer.data(), int(buffer.size()));
    ASSERT_EQ(receiver.Commit(6), BoardFrame::Receiver::Complete);
    // 0xF5 becomes 0x75 in place, so the code can be compared directly afterwards; HadPad still
    // tells that a pad came.
    EXPECT_EQ(buffer[0], 0x75);
    EXPECT_TRUE(receiver.HadPad());
}

TEST(BoardFrame, checksumAndLengthAreCheckedAgainstTheReceivedBytes)
{
    // The frame has 7 bytes, so the 8 bytes passed on include a pad, which must not disturb the
    // check.
    Bytes good = SealPayload(0x75, { 1, 2, 3 });
    EXPECT_TRUE(BoardFrame::ChecksumMatches(good.data(), int(good.size())));
    Bytes bad = good;
    // Changes the payload byte 2 to 3, so the sum is 7 while the header still says 6.
    bad[5] ^= 1;
    EXPECT_FALSE(BoardFrame::ChecksumMatches(bad.data(), int(bad.size())));
    // A length field beyond the received bytes, or negative as signed 16-bit, never matches.
    Bytes longer = { 0x75, 0x10, 0, 0 };
    EXPECT_FALSE(BoardFrame::ChecksumMatches(longer.data(), 4));
    // The length 0x8000 is -32768 as a signed value. A checksum over a negative count is 0, which
    // equals the checksum byte here, so the length itself has to be checked.
    Bytes negative = { 0x75, 0x00, 0x80, 0 };
    EXPECT_EQ(BoardFrame::PayloadLength(negative.data()), -32768);
    EXPECT_FALSE(BoardFrame::ChecksumMatches(negative.data(), 4));
}

TEST(BoardProtocolHelpers, checksumCopyAndWordConversion)
{
    const uint8_t bytes[] = { 0x34, 0x12, 0xFF };
    // The sum 0x145 is cut to one byte, 0x45.
    EXPECT_EQ(GPIO_CalCheckSum(bytes, 3), uint8_t(0x34 + 0x12 + 0xFF));
    EXPECT_EQ(GPIO_CalCheckSum(bytes, 0), 0);
    EXPECT_EQ(GPIO_CalCheckSum(bytes, -3), 0);
    EXPECT_EQ(ConvertByteArrayToInt(bytes, 2), 0x1234);
    EXPECT_EQ(ConvertByteArrayToInt(bytes, 1), 0x34);
    EXPECT_EQ(ConvertByteArrayToInt(bytes, 0), 0);
    uint8_t out[3] = {};
    // A last argument of 1 reverses the byte order, and 0 keeps it.
    CopyByteArray(out, bytes, 3, 1);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[2], 0x34);
    CopyByteArray(out, bytes, 3, 0);
    EXPECT_EQ(out[0], 0x34);
    uint8_t untouched[2] = { 9, 9 };
    CopyByteArray(untouched, bytes, 0, 0);
    EXPECT_EQ(untouched[0], 9);
}

struct RangeCase
{
    const char* name;
    double value, newMax, newMin, oldMax, oldMin;
    float expected;
};

class RangeMapTable : public testing::TestWithParam<RangeCase>
{
};

// The value is first limited to the old range and then mapped linearly, so 20 counts as 10 and
// gives 4095, while 5 gives 2047.5 with its fraction kept. An old range of 3 to 3 has no width to
// divide by, and the new minimum is returned.
TEST_P(RangeMapTable, clampsThenMaps)
{
    const RangeCase& c = GetParam();
    EXPECT_FLOAT_EQ(
        CalculateNewValueRngRes(c.value, c.newMax, c.newMin, c.oldMax, c.oldMin), c.expected);
}

INSTANTIATE_TEST_SUITE_P(BoardProtocolHelpers, RangeMapTable,
    testing::Values(RangeCase { "fullScaleRawToVolts", 4095, 10, -10, 4095, 0, 10.0f },
        RangeCase { "midRange", 5, 4095, 0, 10, 0, 2047.5f },
        RangeCase { "aboveIsClamped", 20, 4095, 0, 10, 0, 4095.0f },
        RangeCase { "belowIsClamped", -3, 4095, 0, 10, 0, 0.0f },
        RangeCase { "emptyOldRangeGivesNewMinimum", 5, 4095, 7, 3, 3, 7.0f }),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

} // namespace
