// The board master with a board emulated in process, and with a model-side board node on the
// far end of a pseudo-terminal pair (the serial transport over a real tty).

#include "BoardBinding.h"
#include "BoardTestSupport.h"
#include "PtyBoard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct FormatCase
{
    const char* name;
    bool use64;
    bool fixed;
    int bits;
};

struct UserVariables
{
    alignas(8) uint8_t udo[8] = {};
    alignas(8) uint8_t udi[8] = {};
    int32_t qos = 0;
};

bool BindUser(SimGPIO& master, const char* endpoint, UserVariables& v, const BoardNumberFormat& f)
{
    GPIO_IO_STRUCT* udi = master.GetIOFromName(endpoint, "UDI0");
    GPIO_IO_STRUCT* udo = master.GetIOFromName(endpoint, "UDO0");
    if (!udi || !udo)
        return false;
    BoardCyclic::WriteModelValue(v.udo, 2.5, f);
    BoardCyclic::WriteModelValue(v.udi, -99, f);
    BoardTest::BindAnalog(udi, v.udi, "Real", "");
    BoardTest::BindAnalog(udo, v.udo, "Real", "");
    return true;
}

bool WaitRounds(SimGPIO& master, int rounds)
{
    GPIO_NODE_STRUCT* node = master.PortNodes().front();
    for (int i = 0; i < rounds; ++i) {
        master.SetResetNodeDataRecvd(node, false);
        if (!BoardTest::WaitFor([&] { return master.IsNodeDataRecvd(node); }, 3000))
            return false;
    }
    return true;
}

BoardNumberFormat FormatOf(const FormatCase& c)
{
    return BoardTest::Format(c.use64, c.fixed, c.bits);
}

class InProcessRun : public testing::TestWithParam<FormatCase>
{
};

// The emulated board feeds its outputs back to its inputs: the model's user output returns.
TEST_P(InProcessRun, emulatedBoard_discoversExchangesAndLoopsOutputsBack)
{
    const BoardNumberFormat format = FormatOf(GetParam());
    BoardTest::CaptureMessages();
    SimGPIO master({ "127.0.0.1,127.0.0.1$emu#1#1" }, "", "", false, false,
        format.use64BitTypes ? 1 : 0, format.fixedPoint, format.fractionBits, true, true, 5, 300,
        2);
    ASSERT_EQ(master.PortNodes().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
    ASSERT_EQ(master.EndPoints().size(), 1u);
    EXPECT_STREQ(master.EndPoints().front()->name, "emu");
    UserVariables v;
    ASSERT_TRUE(BindUser(master, "emu", v, format));
    master.SetEPQoS(1, "emu", 200, &v.qos);
    master.StartDataSendRecv();
    EXPECT_EQ(master.DeviceMode(), 2);
    ASSERT_TRUE(WaitRounds(master, 3));
    master.StopDataSendRecv();
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), 2.5)
        << BoardTest::Messages().join("\n").toStdString();
    EXPECT_EQ(v.qos, 1);
    EXPECT_FALSE(BoardTest::HasMessage("kvmtrela"));
}

TEST_P(InProcessRun, boardNodeOverPty_discoversExchangesAndStops)
{
    const BoardNumberFormat format = FormatOf(GetParam());
    BoardTest::CaptureMessages();
    BoardTest::PtyBoard board;
    ASSERT_TRUE(board.Start());
    {
        SimGPIO master({ "COM0,115200#1" }, "", "", false, false, format.use64BitTypes ? 1 : 0,
            format.fixedPoint, format.fractionBits, true, true, 5, 300, 2);
        ASSERT_EQ(master.PortNodes().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
        EXPECT_TRUE(BoardTest::HasMessage("1|Device detected at COM0"));
        ASSERT_EQ(master.EndPoints().size(), 1u);
        EXPECT_STREQ(master.EndPoints().front()->name, "node");
        UserVariables v;
        ASSERT_TRUE(BindUser(master, "node", v, format));
        master.SetEPQoS(1, "node", 200, &v.qos);
        master.StartDataSendRecv();
        EXPECT_EQ(master.DeviceMode(), 2);
        ASSERT_TRUE(WaitRounds(master, 3));
        // 2.5 as float bits reached the node's user output.
        EXPECT_TRUE(board.WaitForLine("OUT 40200000", 2000));
        master.StopDataSendRecv();
        EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), 2.5);
        EXPECT_EQ(v.qos, 1);
        EXPECT_EQ(master.DeviceMode(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(SimGPIO, InProcessRun,
    testing::Values(FormatCase { "float32", false, false, 0 },
        FormatCase { "float64", true, false, 0 }, FormatCase { "fixed32", false, true, 8 },
        FormatCase { "fixed64", true, true, 16 }),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
