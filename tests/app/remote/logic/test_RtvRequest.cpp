#include "app/remote/logic/RtvProtocol.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "app/remote/logic/RtvRequest.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace RtvProtocol;

void PutInt(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// A request written byte by byte from the documented layout, independent of the encoder.
std::vector<uint8_t> HandWrittenRequest()
{
    std::vector<uint8_t> bytes(562, 0);
    bytes[0] = 7; // any non-zero byte asks for the screen
    bytes[1] = 2;
    bytes[2] = 1;
    bytes[3] = 9;
    PutInt(bytes, 4, 25);
    PutInt(bytes, 8, 90);
    PutInt(bytes, 12, 1024);
    PutInt(bytes, 16, 768);
    PutInt(bytes, 20, 538);
    bytes[24 + 0x41] = 1; // slot of Qt's key A
    bytes[24 + 256 + 4] = 1; // slot of Qt's Return (0x01000004)
    PutInt(bytes, 536, 0x02000000); // Shift
    bytes[540] = 'a';
    PutInt(bytes, 541, 5); // left and middle
    bytes[545] = 1;
    PutInt(bytes, 546, 10000);
    PutInt(bytes, 550, uint32_t(-3));
    PutInt(bytes, 554, 120);
    PutInt(bytes, 558, uint32_t(-240));
    return bytes;
}

TEST(RtvRequest, fieldsAreReadAtTheirDocumentedOffsets)
{
    const std::vector<uint8_t> bytes = HandWrittenRequest();
    RtvRequest request;
    ASSERT_TRUE(DecodeRtvRequest(bytes.data(), int64_t(bytes.size()), request));
    EXPECT_TRUE(request.fullScreen);
    EXPECT_EQ(request.captureKind, 2);
    EXPECT_TRUE(request.takeControl);
    EXPECT_TRUE(request.systemEvents);
    EXPECT_EQ(request.scale, 25);
    EXPECT_EQ(request.quality, 90);
    EXPECT_EQ(request.width, 1024);
    EXPECT_EQ(request.height, 768);
    EXPECT_EQ(request.controlLength, 538);
    EXPECT_EQ(request.keys[0x41], 1);
    EXPECT_EQ(request.keys[256 + 4], 1);
    EXPECT_EQ(request.keys[0x42], 0);
    EXPECT_EQ(request.modifiers, 0x02000000);
    EXPECT_EQ(request.lastChar, 'a');
    EXPECT_EQ(request.buttons, 5);
    EXPECT_TRUE(request.doubleClick);
    EXPECT_EQ(request.x, 10000);
    EXPECT_EQ(request.y, -3);
    EXPECT_EQ(request.wheelX, 120);
    EXPECT_EQ(request.wheelY, -240);
    EXPECT_EQ(std::vector<uint8_t>(request.head, request.head + 12),
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12));
}

TEST(RtvRequest, encodingGivesTheDocumentedBytes)
{
    std::vector<uint8_t> expected = HandWrittenRequest();
    RtvRequest request;
    ASSERT_TRUE(DecodeRtvRequest(expected.data(), int64_t(expected.size()), request));
    std::vector<uint8_t> encoded(562, 0xEE);
    EncodeRtvRequest(request, encoded.data());
    expected[0] = 1; // flags go out as 1
    expected[3] = 1;
    EXPECT_EQ(encoded, expected);
}

TEST(RtvRequest, onlyExactly562BytesAreARequest)
{
    std::vector<uint8_t> bytes(563, 1);
    RtvRequest request;
    request.scale = 77;
    EXPECT_FALSE(DecodeRtvRequest(bytes.data(), 561, request));
    EXPECT_FALSE(DecodeRtvRequest(bytes.data(), 563, request));
    EXPECT_FALSE(DecodeRtvRequest(nullptr, 562, request));
    EXPECT_EQ(request.scale, 77); // untouched
    EXPECT_TRUE(DecodeRtvRequest(bytes.data(), 562, request));
}

TEST(RtvReplyHeader, echoesTheRequestHeadWithTheControlStateInByteTwo)
{
    const std::vector<uint8_t> request = HandWrittenRequest();
    uint8_t header[24];
    WriteRtvReplyHeader(request.data(), false, 320, 200, 4321, header);
    for (int i = 0; i < 12; ++i) {
        if (i != 2)
            EXPECT_EQ(header[i], request[i]) << i;
    }
    EXPECT_EQ(header[2], 0);
    EXPECT_EQ(ReadInt32(header + 12), 320);
    EXPECT_EQ(ReadInt32(header + 16), 200);
    EXPECT_EQ(ReadInt32(header + 20), 4321);
    WriteRtvReplyHeader(request.data(), true, 0, 0, -5, header);
    EXPECT_EQ(header[2], 1);
    EXPECT_EQ(ReadInt32(header + 20), 0); // never negative
}

struct ReplyCase
{
    const char* name;
    int payload; // bytes of the payload
    int32_t announced; // JPEG length in the header
    int32_t expected;
};

class RtvReplyParse : public testing::TestWithParam<ReplyCase>
{
};

TEST_P(RtvReplyParse, takesTheJpegOnlyWhereThePayloadHoldsIt)
{
    const ReplyCase& c = GetParam();
    std::vector<uint8_t> payload(size_t(std::max(c.payload, 0)), 0);
    if (c.payload >= 24) {
        WriteInt32(payload.data() + 12, 64);
        WriteInt32(payload.data() + 16, 48);
        WriteInt32(payload.data() + 20, c.announced);
    }
    RtvReplyHeader header;
    const uint8_t* jpeg = reinterpret_cast<const uint8_t*>(&header); // must be overwritten
    EXPECT_EQ(ParseRtvReply(payload.data(), int64_t(payload.size()), header, &jpeg), c.expected);
    if (c.expected > 0) {
        EXPECT_EQ(jpeg, payload.data() + 24);
        EXPECT_EQ(header.width, 64);
        EXPECT_EQ(header.height, 48);
    } else {
        EXPECT_EQ(jpeg, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, RtvReplyParse,
    testing::Values(ReplyCase { "shorterThanTheHeader", 23, 0, 0 },
        ReplyCase { "headerOnlyLengthZero", 24, 0, 0 }, ReplyCase { "negativeLength", 40, -1, 0 },
        ReplyCase { "wholeImage", 124, 100, 100 },
        ReplyCase { "shorterImageThanThePayload", 124, 50, 50 },
        ReplyCase { "lengthPastTheEnd", 124, 101, 0 },
        ReplyCase { "largestLength", 124, INT32_MAX, 0 }),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

} // namespace
