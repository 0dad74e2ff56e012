// The board node that model code runs, driven with whole and split request frames.

#include "model/board/QorvNode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Lays out a request as code, 16-bit length with the low byte first, byte sum and payload. An odd
// payload sets the top bit of the code and gets a zero pad byte that neither length nor sum
// counts: { 6 } becomes F4 01 00 06 06 00.
Bytes Frame(const Bytes& payload, uint8_t code = 0x74)
{
    uint8_t sum = 0;
    for (uint8_t b : payload)
        sum = uint8_t(sum + b);
    const bool odd = payload.size() % 2 == 1;
    Bytes frame { uint8_t(code | (odd ? 0x80 : 0)), uint8_t(payload.size() & 0xFF),
        uint8_t(payload.size() >> 8), sum };
    frame.insert(frame.end(), payload.begin(), payload.end());
    if (odd)
        frame.push_back(0);
    return frame;
}

// 2 DI, 1 DO, 1 UDI, 1 UDO.
class NodeFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counts add up to the closing 5, and the table follows their order: DI at 0 and 1, DO
        // at 2, UDI at 3, UDO at 4. The tests below address the IOs by these indices.
        group = GPIO_IO_GRP_STRUCT { ios, 2, 1, 0, 0, 0, 1, 1, 5 };
        node.Initialize("node-ep", &group, buffer, sizeof buffer);
    }

    // Feeds the bytes (in chunks of `chunk`) and collects the reply the node streams back.
    Bytes Exchange(const Bytes& request, int chunk = 1 << 20)
    {
        Bytes reply;
        size_t at = 0;
        // Bounded, so a node that stays silent ends the test with an empty reply and does not hang
        // it. Once the request is used up, the calls go on with null data and a count of 0 to
        // drain the reply, at most 8 bytes at a time.
        for (int guard = 0; guard < 1000; ++guard) {
            int in = 0;
            const uint8_t* data = nullptr;
            if (at < request.size()) {
                in = int(std::min<size_t>(size_t(chunk), request.size() - at));
                data = request.data() + at;
                at += size_t(in);
            }
            uint8_t out[8];
            int outCount = 0;
            node.Loop(data, &in, out, sizeof out, &outCount);
            reply.insert(reply.end(), out, out + outCount);
            // An empty call ends the exchange only after some reply has come, because the node may
            // need further calls before it starts to answer.
            if (at >= request.size() && outCount == 0 && !reply.empty())
                break;
        }
        return reply;
    }

    Bytes Payload(const Bytes& reply)
    {
        // Goes by the length field, so a pad byte is left out. The reply must hold at least the
        // header and the announced bytes.
        return Bytes(reply.begin() + 4, reply.begin() + 4 + (reply[1] | (reply[2] << 8)));
    }

    GPIO_IO_STRUCT ios[5] {};
    GPIO_IO_GRP_STRUCT group {};
    uint8_t buffer[256] {};
    QorvNode node;
};

TEST_F(NodeFixture, describe_namesIOsAndCountsBytes)
{
    EXPECT_STREQ(ios[0].name, "DI0");
    EXPECT_STREQ(ios[1].name, "DI1");
    EXPECT_STREQ(ios[2].name, "DO0");
    EXPECT_STREQ(ios[3].name, "UDI0");
    EXPECT_STREQ(ios[4].name, "UDO0");
    // One status byte, two DI of 2 bytes and one UDI of 4 give 9; one status byte, one DO of 2 and
    // one UDO of 4 give 7.
    EXPECT_EQ(node.EndPoint().InputBytes(), 9);
    EXPECT_EQ(node.EndPoint().OutputBytes(), 7);
    const Bytes reply = Exchange(Frame({ 3 }));
    EXPECT_EQ(Payload(reply), (Bytes { 1, 9, 0, 7, 0, 7, 0, 2, 9, 0, 7, 0, 5, 0 }));
    EXPECT_EQ(reply[0], 0x75);
    // 4 header bytes and 14 of payload. The payload is even, so there is no pad and the code above
    // stays 0x75 without the top bit.
    EXPECT_EQ(reply.size(), 18u);
}

TEST_F(NodeFixture, ping_goesOutPaddedAsSixBytes)
{
    const Bytes reply = Exchange(Frame({ 6 }));
    ASSERT_EQ(reply.size(), 6u);
    // 0xF5 is 0x75 with the odd-length bit. The sixth byte is the pad, whose value is not
    // compared.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes { 0xF5, 1, 0, 6, 6 }));
}

TEST_F(NodeFixture, splitRequest_isReassembled)
{
    // With one byte per call even the header arrives in pieces.
    EXPECT_EQ(Payload(Exchange(Frame({ 3 }), 1)).size(), 14u);
    EXPECT_EQ(Exchange(Frame({ 6 }), 2).at(4), 6);
}

TEST_F(NodeFixture, wrongChecksum_givesErrorFrame)
{
    Bytes request = Frame({ 6 });
    // Flipping the bits turns the sum 6 into 0xF9, so it cannot match.
    request[3] ^= 0xFF;
    EXPECT_EQ(Exchange(request), (Bytes { 0x76, 0, 0, 0 }));
}

TEST_F(NodeFixture, junkBeforeFrame_isDropped)
{
    Bytes request { 0x11, 0x22, 0x33, 0x44 };
    const Bytes ping = Frame({ 6 });
    // The junk goes in its own call: a bad code drops what was received.
    int count = 4;
    int outCount = 0;
    uint8_t out[8];
    node.Loop(request.data(), &count, out, sizeof out, &outCount);
    EXPECT_EQ(outCount, 0);
    EXPECT_EQ(Exchange(ping).at(4), 6);
}

TEST_F(NodeFixture, frameLargerThanBuffer_isRefusedAndNodeRecovers)
{
    // Announces 0x7FFF = 32767 payload bytes against a buffer of 256. None of them is sent, so the
    // refusal has to come from the header alone.
    const Bytes huge { 0x74, 0xFF, 0x7F, 0 };
    EXPECT_EQ(Exchange(huge), (Bytes { 0x76, 0, 0, 0 }));
    // Fails if the node still waits for the bytes the refused header announced.
    EXPECT_EQ(Exchange(Frame({ 6 })).at(4), 6);
}

TEST_F(NodeFixture, readConfiguration_reportsIOAndSettingsBlock)
{
    Exchange(Frame({ 1 }));
    EXPECT_EQ(node.NodeMode(), 1);
    // The request names endpoint 0 and table index 3, which is UDI0; index 255 further down
    // selects the settings block.
    Bytes io = Payload(Exchange(Frame({ 4, 0, 3 })));
    ASSERT_EQ(io.size(), 73u);
    EXPECT_EQ(io[0], 7);
    EXPECT_EQ(io[2], 1); // the first table of a user IO holds 1, 2, 0
    EXPECT_EQ(io[6], 2);
    EXPECT_EQ(io[18], 2);
    // A name field of 17 bytes at offset 56 ends exactly at the block's 73 bytes.
    EXPECT_STREQ(reinterpret_cast<const char*>(io.data() + 56), "UDI0");
    Bytes settings = Payload(Exchange(Frame({ 4, 0, 255 })));
    ASSERT_EQ(settings.size(), 73u);
    EXPECT_EQ(settings[0], 2);
    EXPECT_EQ(settings[2], 16);
    EXPECT_STREQ(reinterpret_cast<const char*>(settings.data() + 4), "node-ep");
    // An index outside the table and another endpoint number get an empty reply.
    EXPECT_TRUE(Payload(Exchange(Frame({ 4, 0, 9 }))).empty());
    EXPECT_TRUE(Payload(Exchange(Frame({ 4, 1, 0 }))).empty());
}

// Payload of a configuration write: 9 fixed bytes and the 17-byte name make 26. It starts with 5,
// as a cyclic request does, so the node's mode decides how it is understood.
Bytes IoWrite(uint8_t index, uint8_t enable, uint16_t rawDefault, const char* name)
{
    Bytes p { 5, 0, index, 0, enable, 0, 0, uint8_t(rawDefault & 0xFF), uint8_t(rawDefault >> 8) };
    // The name field is 17 bytes, zero-filled past the name's end (never read past it).
    const size_t length = strnlen(name, 17);
    p.insert(p.end(), name, name + length);
    p.resize(p.size() + 17 - length, 0);
    return p;
}

TEST_F(NodeFixture, cyclicExchange_movesEnabledOutputsAndAllInputs)
{
    Exchange(Frame({ 1 }));
    Exchange(Frame(IoWrite(2, 1, 0, "DOx")));
    // The default 77 reaches the value although the output is left disabled.
    Exchange(Frame(IoWrite(4, 0, 77, "UDOy")));
    EXPECT_EQ(ios[2].enable, 1);
    EXPECT_STREQ(ios[2].name, "DOx");
    EXPECT_EQ(ios[4].value, 77);
    Exchange(Frame({ 2 }));
    EXPECT_EQ(node.NodeMode(), 2);
    ios[0].value = 1;
    ios[1].value = 0x1234;
    ios[3].value = -5;
    // Status, DO = 1, UDO = 0x01020304 (not enabled: stays 77).
    const Bytes reply = Exchange(Frame({ 5, 0, 1, 0, 4, 3, 2, 1 }));
    // In table order after the status byte: 1 as 01 00, 0x1234 as 34 12, and -5 as FB FF FF FF.
    EXPECT_EQ(Payload(reply), (Bytes { 1, 1, 0, 0x34, 0x12, 0xFB, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ(ios[2].value, 1);
    EXPECT_EQ(ios[4].value, 77);
    // A configuration write in data mode is a cyclic request now, and names nothing.
    Exchange(Frame(IoWrite(4, 1, 5, "late")));
    EXPECT_EQ(ios[4].enable, 0);
    EXPECT_STREQ(ios[4].name, "UDOy");
}

TEST_F(NodeFixture, shortCyclicRequest_readsNoOutputPastItsEnd)
{
    Exchange(Frame({ 1 }));
    Exchange(Frame(IoWrite(4, 1, 0, "UDO0")));
    Exchange(Frame({ 2 }));
    ios[4].value = 9;
    // The request ends after the DO, so the 4 bytes of the enabled UDO are missing. It must keep
    // its 9 and not take what an earlier frame left in the buffer.
    Exchange(Frame({ 5, 0, 1, 0 }));
    EXPECT_EQ(ios[4].value, 9);
}

TEST(QorvNodeLimits, largeTable_keepsAtMost255IOsAndWideByteCounts)
{
    static GPIO_IO_STRUCT ios[300];
    GPIO_IO_GRP_STRUCT group { ios, 0, 0, 0, 0, 0, 300, 0, 300 };
    QorvEP ep;
    ep.Initialize("big", &group);
    EXPECT_EQ(ep.TotalCount(), 255);
    // 1021 bytes, which a single byte could not hold.
    EXPECT_EQ(ep.InputBytes(), 1 + 255 * 4);
}

} // namespace
