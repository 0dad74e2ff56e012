// The board master with a board emulated in process, and with a model-side board node on the
// far end of a pseudo-terminal pair (the serial transport over a real tty).

#include "BoardBinding.h"
#include "BoardTestSupport.h"
#include "PtyBoard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using BoardTest::BindUser;
using BoardTest::FormatCase;
using BoardTest::FormatOf;
using BoardTest::UserVariables;
using BoardTest::WaitRounds;

class InProcessRun : public testing::TestWithParam<FormatCase>
{
};

// The emulated board on the in-process stand-in device, which feeds its outputs back to its
// inputs: the model's user output returns.
TEST_P(InProcessRun, emulatedBoard_discoversExchangesAndLoopsOutputsBack)
{
    const BoardNumberFormat format = FormatOf(GetParam());
    BoardTest::CaptureMessages();
    SimGPIO master({ "127.0.0.1,127.0.0.1#inprocess$emu#1#1" }, "", "", false, false,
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

INSTANTIATE_TEST_SUITE_P(SimGPIO, InProcessRun, testing::ValuesIn(BoardTest::NumberFormats()),
    BoardTest::CaseName<testing::TestParamInfo<FormatCase>>);

} // namespace
