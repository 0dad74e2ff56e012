/*
 * Assembles device descriptions and configuration blocks byte by byte and checks how they are
 * parsed and how settings are written back. A description is a run of 7-byte records that may
 * nest; Build turns it into a tree below a node and lists the endpoints it met, while malformed
 * input must leave both empty. The configuration tests for one IO share a 73-byte block, which
 * they read as it is or alter first. Several tests try a length just below or a count just above
 * what is accepted.
 */
#include "io/board/BoardConfigBlock.h"
#include "io/board/BoardDescription.h"
#include "io/board/BoardFrame.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// The kind is followed by inputs, outputs and count as 16-bit values, low byte first. For kind 2,
// an endpoint, count is the number of IOs; for kind 1, a sub-node, it is the byte length of the
// records nested behind it. Record(2, 15, 9, 7) gives 2, 15, 0, 9, 0, 7, 0.
Bytes Record(int kind, int inputs, int outputs, int count)
{
    return { uint8_t(kind), uint8_t(inputs), uint8_t(inputs >> 8), uint8_t(outputs),
        uint8_t(outputs >> 8), uint8_t(count), uint8_t(count >> 8) };
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class DescriptionFixture : public testing::Test
{
protected:
    // Frees the tree that Build hung below m_node, also when an ASSERT ends the test early.
    ~DescriptionFixture() override { BoardDescription::FreeChildren(&m_node); }

    bool Build(const Bytes& records)
    {
        return BoardDescription::Build(
            &m_node, records.data(), int(records.size()), m_endpoints, &m_error);
    }

    GPIO_NODE_STRUCT m_node;
    std::vector<GPIO_ENDPOINT_STRUCT*> m_endpoints;
    std::string m_error;
};

TEST_F(DescriptionFixture, endpointsAndSubNodesBecomeChildrenInOrder)
{
    // The sub-node's count is the size of this nested record, 7 bytes, whereas the 7 in the first
    // record means seven IOs.
    const Bytes inner = Record(2, 3, 5, 2);
    ASSERT_TRUE(Build(Join({ Record(2, 15, 9, 7), Record(1, 3, 5, int(inner.size())), inner })));
    ASSERT_EQ(m_node.children.size(), 2u);
    EXPECT_TRUE(m_node.child_is_endpoint[0]);
    EXPECT_FALSE(m_node.child_is_endpoint[1]);
    EXPECT_EQ(m_node.child_input_counts[0], 15);
    EXPECT_EQ(m_node.child_output_counts[0], 9);
    // The child pointers do not tell their concrete type, so child_is_endpoint has to be checked
    // before the cast is chosen.
    auto* endpoint = static_cast<GPIO_ENDPOINT_STRUCT*>(m_node.children[0]);
    ASSERT_EQ(endpoint->ios.size(), 7u);
    EXPECT_EQ(endpoint->ios[3]->sel_resolution_index, -1);
    EXPECT_EQ(endpoint->ios[3]->endpoint, endpoint);
    auto* sub = static_cast<GPIO_NODE_STRUCT*>(m_node.children[1]);
    EXPECT_EQ(sub->parent, &m_node);
    ASSERT_EQ(sub->children.size(), 1u);
    // The list spans the levels: the outer endpoint and the one inside the sub-node.
    EXPECT_EQ(m_endpoints.size(), 2u);
}

// The field why is a piece of the expected error text. It ties each refusal to its own cause,
// since a plain false could come from another check.
struct BadCase
{
    const char* name;
    Bytes records;
    const char* why;
};

class MalformedDescriptionTable : public testing::TestWithParam<BadCase>
{
};

TEST_P(MalformedDescriptionTable, isRefusedWithNothingBuilt)
{
    GPIO_NODE_STRUCT node;
    std::vector<GPIO_ENDPOINT_STRUCT*> endpoints;
    std::string error;
    const Bytes& records = GetParam().records;
    EXPECT_FALSE(
        BoardDescription::Build(&node, records.data(), int(records.size()), endpoints, &error));
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
    EXPECT_TRUE(node.children.empty());
    EXPECT_TRUE(endpoints.empty());
}

// Wraps an endpoint without IOs in sub-nodes from the inside out, because each wrapper needs the
// size of what it holds: 7, 14, 21 and so on. Nested(20) is 147 bytes with correct lengths, so
// only its depth can be refused.
Bytes Nested(int levels)
{
    Bytes inner = Record(2, 1, 1, 0);
    for (int i = 0; i < levels; ++i)
        inner = Join({ Record(1, 1, 1, int(inner.size())), inner });
    return inner;
}

// The first row claims 0x7FFF nested bytes with none behind it, and the second ends after 4 of the
// 7 record bytes. The last row keeps each endpoint at 255 IOs, below the refused 256, and fails on
// the sum, 8 * 255 = 2040.
INSTANTIATE_TEST_SUITE_P(BoardDescription, MalformedDescriptionTable,
    testing::Values(
        BadCase { "inflatedNestedLength", Join({ Record(1, 1, 1, 0x7FFF) }), "runs past" },
        BadCase { "recordCutShort", { 2, 1, 0, 1 }, "cut short" },
        BadCase { "unknownKind", Record(9, 0, 0, 0), "unknown kind" },
        BadCase { "tooManyIosForOneEndpoint", Record(2, 1, 1, 256), "IOs" },
        BadCase { "tooDeep", Nested(20), "deeper" },
        BadCase { "tooManyIosForTheDevice",
            Join({ Record(2, 1, 1, 255), Record(2, 1, 1, 255), Record(2, 1, 1, 255),
                Record(2, 1, 1, 255), Record(2, 1, 1, 255), Record(2, 1, 1, 255),
                Record(2, 1, 1, 255), Record(2, 1, 1, 255) }),
            "more than" }),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(BoardDescriptionOuter, nestedLengthOfTheBoardRecordIsBoundedByTheReply)
{
    const Bytes reply = Join({ Record(1, 15, 9, 7), Record(2, 15, 9, 7) });
    int in = 0, out = 0, nestedLength = 0;
    const uint8_t* nested = nullptr;
    ASSERT_TRUE(BoardDescription::OuterRecord(
        reply.data(), int(reply.size()), &in, &out, &nested, &nestedLength, nullptr));
    EXPECT_EQ(in, 15);
    EXPECT_EQ(nestedLength, 7);
    EXPECT_EQ(nested, reply.data() + 7);
    Bytes inflated = reply;
    // Byte 5 is the low byte of the count. It now claims 8 nested bytes where 7 remain, so
    // accepting it would lead a reader one byte past the reply.
    inflated[5] = 8;
    EXPECT_FALSE(BoardDescription::OuterRecord(
        inflated.data(), int(inflated.size()), &in, &out, &nested, &nestedLength, nullptr));
    // Six bytes cannot hold the 7-byte outer record itself.
    EXPECT_FALSE(
        BoardDescription::OuterRecord(reply.data(), 6, &in, &out, &nested, &nestedLength, nullptr));
}

// Three resolutions start at byte 2, range minimums at 14, maximums at 26 and defaults at 38; the
// selected resolution and range indexes are at 50 and 51, the name at 56. The low byte of a
// resolution is its bit count. Entry 0 has 12 bits and 0 to 10, entry 1 has 16 bits and -5 to 5,
// entry 2 is zero.
Bytes IoBlock()
{
    Bytes block(73, 0);
    block[0] = GPIO_IO_AOI;
    block[1] = 1;
    const int32_t res[3] = { 12 | (1000 << 8), 16 | (500 << 8), 0 };
    const float mins[3] = { 0, -5, 0 }, maxs[3] = { 10, 5, 0 }, defs[3] = { 5, 0, 0 };
    std::memcpy(block.data() + 2, res, 12);
    std::memcpy(block.data() + 14, mins, 12);
    std::memcpy(block.data() + 26, maxs, 12);
    std::memcpy(block.data() + 38, defs, 12);
    block[50] = 0;
    block[51] = 1;
    // These 17 bytes fill the block to its end, 56 + 17 = 73, without a terminator. The reader has
    // to cut the name to 16 characters and terminate it.
    std::memcpy(block.data() + 56, "a-name-longer-than-16", 17);
    return block;
}

TEST(BoardConfigBlock, ioBlockFillsEntriesSelectionAndCutName)
{
    GPIO_IO_STRUCT io;
    const Bytes block = IoBlock();
    ASSERT_TRUE(BoardConfigBlock::ReadIo(block.data(), 73, io));
    EXPECT_EQ(io.type, GPIO_IO_AOI);
    EXPECT_EQ(io.sel_resolution, 12 | (1000 << 8));
    // Resolution and range are selected separately: 12 bits from entry 0 go with -5 to 5 from
    // entry 1.
    EXPECT_FLOAT_EQ(io.sel_range_min, -5.0f);
    EXPECT_FLOAT_EQ(io.sel_range_max, 5.0f);
    EXPECT_STREQ(io.name, "a-name-longer-th");
    EXPECT_FALSE(BoardConfigBlock::ReadIo(block.data(), 72, io));
}

TEST(BoardConfigBlock, selectedIndexOutsideTheEntriesSelectsNothing)
{
    GPIO_IO_STRUCT io;
    Bytes block = IoBlock();
    // Valid indexes are 0 to 2. Others must give zeros instead of a read behind the three entries,
    // and the block is still accepted.
    block[50] = 7;
    block[51] = 255;
    ASSERT_TRUE(BoardConfigBlock::ReadIo(block.data(), 73, io));
    EXPECT_EQ(io.sel_resolution, 0);
    EXPECT_FLOAT_EQ(io.sel_range_max, 0.0f);
}

TEST(BoardConfigBlock, settingsReplyFrom21BytesReadsMissingFieldsAsZero)
{
    GPIO_ENDPOINT_STRUCT endpoint;
    GPIO_NODE_STRUCT node;
    // Old content shows that a field the short reply does not carry is cleared and not just
    // skipped.
    std::strcpy(node.host_name, "stale");
    Bytes reply(21, 0);
    reply[0] = 2;
    // Bits 0 to 4 hold the sequence and the bits above them the health: 3 + 2 * 32 = 67.
    reply[1] = uint8_t(3 | (2 << 5));
    std::memcpy(reply.data() + 4, "EP1", 3);
    EXPECT_FALSE(BoardConfigBlock::ReadSettings(reply.data(), 20, endpoint, node));
    ASSERT_TRUE(BoardConfigBlock::ReadSettings(reply.data(), 21, endpoint, node));
    EXPECT_EQ(endpoint.sequence, 3);
    EXPECT_EQ(endpoint.health, 2);
    EXPECT_STREQ(endpoint.name, "EP1");
    EXPECT_STREQ(node.host_name, "");
    EXPECT_EQ(node.settings_baud, 0u);
}

TEST(BoardConfigBlock, writeBodiesHaveTheProtocolSizesWithAOneBytePath)
{
    GPIO_ENDPOINT_STRUCT endpoint;
    GPIO_NODE_STRUCT node;
    std::strcpy(endpoint.name, "EP1");
    endpoint.sequence = 0x25; // only bits 0-4 go out
    Bytes request(200, 0);
    request[4] = 5;
    request[5] = 0; // path
    const int settings = BoardConfigBlock::WriteSettings(request.data() + 6, endpoint, node);
    // The 74 settings bytes follow the command byte and the path byte. Seal adds the 4 header
    // bytes to these 76 and returns 80, an even length that needs no pad.
    EXPECT_EQ(1 + 1 + settings, 76);
    EXPECT_EQ(request[6], 255);
    EXPECT_EQ(request[7], 2);
    EXPECT_EQ(request[8], 0x05);
    EXPECT_EQ(BoardFrame::Seal(request.data(), 0x74, 76), 80);
    GPIO_IO_STRUCT io;
    const int body = BoardConfigBlock::WriteIo(request.data() + 6, 3, io);
    EXPECT_EQ(1 + 1 + body, 26);
}

TEST(BoardConfigBlock, analogOutputDefaultAndUnmatchedRange)
{
    GPIO_IO_STRUCT io;
    const Bytes block = IoBlock();
    ASSERT_TRUE(BoardConfigBlock::ReadIo(block.data(), 73, io));
    // The block selected -5 to 5. WriteIo searches the entries for the range set here and finds it
    // at index 0.
    io.sel_range_min = 0;
    io.sel_range_max = 10;
    io.sel_range_default = 5;
    io.raw_value = 99;
    io.counter_offset = 3;
    uint8_t body[24] = {};
    BoardConfigBlock::WriteIo(body, 3, io);
    EXPECT_EQ(body[3], 0); // resolution entry 0
    EXPECT_EQ(body[4], 0); // range entry 0
    EXPECT_EQ(body[5] | body[6] << 8, 2047); // 5 V of 10 on 12 bits
    // Writing a configuration also resets the held raw value and the counter offset, so neither
    // carries over from the earlier settings.
    EXPECT_EQ(io.raw_value, 0u);
    EXPECT_EQ(io.counter_offset, 0.0);
    // No entry spans 0 to 7, so the index goes out as 255, which ReadIo treats as nothing
    // selected.
    io.sel_range_max = 7;
    BoardConfigBlock::WriteIo(body, 3, io);
    EXPECT_EQ(body[4], 255);
}

} // namespace
