// The emulated board on its own: settings block, output values, settings writes.

#include "io/board/SimGpioNode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Frame(const Bytes& payload)
{
    Bytes frame { 0x74, uint8_t(payload.size()), uint8_t(payload.size() >> 8), 0 };
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

Bytes Ask(SimGpioNode& board, const Bytes& payload)
{
    const Bytes frame = Frame(payload);
    board.SetParentData(frame.data(), int(frame.size()));
    uint8_t reply[1600] = {};
    const int length = board.GetParentData(reply);
    return length >= 4 ? Bytes(reply + 4, reply + length) : Bytes();
}

TEST(SimGpioNode, newBoard_reportsDefaultSettingsBlock)
{
    SimGpioNode board;
    board.Init("GPIO_EP_DEF_NAME", 0, 0, 0, 0, 0, 0, 0, 1, 1);
    Ask(board, { 1 });
    const Bytes block = Ask(board, { 4, 0, 255 });
    ASSERT_EQ(block.size(), 73u);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 4), "GPIO_EP_DEF_NAME");
    uint32_t baud = 0;
    std::memcpy(&baud, block.data() + 21, 4);
    EXPECT_EQ(baud, 115200u);
    EXPECT_EQ(Bytes(block.begin() + 61, block.begin() + 65), (Bytes { 192, 168, 1, 2 }));
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 27), "usr_host0");
    EXPECT_EQ(block[2], 10); // 5 input bytes plus 5 output bytes
}

TEST(SimGpioNode, describe_namesTheIOsInTableOrder)
{
    SimGpioNode board;
    board.Init("b", 1, 1, 0, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(Ask(board, { 3 }), (Bytes { 1, 11, 0, 7, 0, 7, 0, 2, 11, 0, 7, 0, 5, 0 }));
    EXPECT_STREQ(board.GetIO(0)->name, "DI0");
    EXPECT_STREQ(board.GetIO(3)->name, "UDI1");
    EXPECT_STREQ(board.GetIO(4)->name, "UDO0");
}

struct KindCase
{
    const char* name;
    int group; // position of the count among Init's nine, in table order
    uint8_t kind;
};

class BoardIoKinds : public testing::TestWithParam<KindCase>
{
};

// Init takes its counts in table order (AOI before AIV); each IO is named after its own kind.
TEST_P(BoardIoKinds, ioIsNamedAfterItsKind)
{
    const KindCase& c = GetParam();
    int counts[9] = {};
    counts[c.group] = 2;
    SimGpioNode board;
    board.Init("b", counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6],
        counts[7], counts[8]);
    for (int n = 0; n < 2; ++n) {
        ASSERT_NE(board.GetIO(n), nullptr);
        EXPECT_EQ(board.GetIO(n)->kind, c.kind);
        EXPECT_EQ(std::string(board.GetIO(n)->name), c.name + std::to_string(n));
    }
}

INSTANTIATE_TEST_SUITE_P(SimGpioNode, BoardIoKinds,
    testing::Values(KindCase { "DI", 0, 0 }, KindCase { "DO", 1, 1 }, KindCase { "AII", 2, 2 },
        KindCase { "AOI", 3, 4 }, KindCase { "AIV", 4, 3 }, KindCase { "AOV", 5, 5 },
        KindCase { "PC", 6, 6 }, KindCase { "UDI", 7, 7 }, KindCase { "UDO", 8, 8 }),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

Bytes IoWrite(uint8_t index, uint8_t enable)
{
    Bytes p { 5, 0, index, 8, enable, 0, 0, 0, 0 };
    const char name[17] = "UDO0";
    p.insert(p.end(), name, name + 17);
    return p;
}

TEST(SimGpioNode, udoOutput_isReadBackOnlyWhileEnabled)
{
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, 1, 1);
    Ask(board, { 1 });
    Ask(board, IoWrite(1, 1));
    Ask(board, { 2 });
    Ask(board, { 5, 0, 0x78, 0x56, 0x34, 0x12 });
    uint8_t out[16] = {};
    ASSERT_EQ(board.GetDeviceOutData(out), 4);
    EXPECT_EQ(Bytes(out + 4, out + 8), (Bytes { 0x78, 0x56, 0x34, 0x12 }));
    Ask(board, { 1 });
    Ask(board, IoWrite(1, 0));
    ASSERT_EQ(board.GetDeviceOutData(out), 4);
    EXPECT_EQ(Bytes(out + 4, out + 8), (Bytes { 0, 0, 0, 0 }));
}

TEST(SimGpioNode, deviceInputs_reachTheCyclicReply)
{
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, 1, 1);
    const uint8_t in[8] = { 0, 0, 0, 0, 1, 2, 3, 4 };
    board.SetDeviceInData(in, 4);
    Ask(board, { 2 });
    const Bytes reply = Ask(board, { 5, 0, 0, 0, 0, 0 });
    EXPECT_EQ(reply, (Bytes { 1, 1, 2, 3, 4 }));
}

// The master's order with a device behind the board: request first, the device's inputs next,
// the reply last; the reply carries the inputs just fed, not those of the round before.
TEST(SimGpioNode, inputsFedAfterTheRequest_reachThatRequestsReply)
{
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, 1, 1);
    Ask(board, { 2 });
    const Bytes request = Frame({ 5, 0, 0, 0, 0, 0 });
    board.SetParentData(request.data(), int(request.size()));
    const uint8_t in[8] = { 0, 0, 0, 0, 9, 8, 7, 6 };
    board.SetDeviceInData(in, 4);
    uint8_t reply[1600] = {};
    ASSERT_EQ(board.GetParentData(reply), 9);
    EXPECT_EQ(Bytes(reply + 4, reply + 9), (Bytes { 1, 9, 8, 7, 6 }));
}

TEST(SimGpioNode, settingsWrite_keepsNamesTerminated)
{
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, 1, 0);
    Ask(board, { 1 });
    Bytes write { 5, 0, 255, 2, 0, 0, 1 };
    write.resize(2 + 74, 'x'); // every name field full, no terminator on the wire
    Ask(board, write);
    EXPECT_TRUE(board.IsEPIndicatorON());
    EXPECT_EQ(std::strlen(board.GetEPName()), 16u);
    EXPECT_EQ(std::strlen(board.Node().EndPoint().Settings().access_word), 16u);
}

TEST(SimGpioNode, requestsOutsideTheTable_changeNothing)
{
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, 1, 1);
    Ask(board, { 1 });
    EXPECT_TRUE(Ask(board, { 4, 0, 7 }).empty());
    Ask(board, IoWrite(9, 1));
    EXPECT_FALSE(board.Node().EndPoint().IsIOEnabled(1));
    // A frame that announces more than it carries reads only what came.
    const Bytes cut { 0x74, 0xFF, 0x00, 0, 6 };
    board.SetParentData(cut.data(), int(cut.size()));
    uint8_t reply[1600] = {};
    EXPECT_EQ(board.GetParentData(reply), 5);
}

} // namespace
