// The board master behind a proxy that spoils replies: it keeps running, reports each fault and
// never writes a spoiled reply into model variables.

#include "BoardBinding.h"
#include "BoardTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using BoardTest::BoardBehindFaultProxy;

struct FaultCase
{
    const char* name;
    const char* fault;
    const char* reported;
};

class SpoiledReplies : public testing::TestWithParam<FaultCase>
{
};

TEST_P(SpoiledReplies, areReportedAndNeverReachTheModel)
{
    BoardTest::CaptureMessages();
    BoardBehindFaultProxy faulty;
    ASSERT_TRUE(faulty.Start({ GetParam().fault }));
    const BoardNumberFormat format = BoardTest::Format(false, false, 0);
    SimGPIO master({ faulty.Address() }, "", "", false, false, 0, false, 0, true, true, 5, 300, 2);
    ASSERT_EQ(master.PortNodes().size(), 1u);
    BoardTest::ModelVariables v;
    ASSERT_TRUE(BoardTest::BindEmulatorEndpoint(master, v, format));
    // Several short runs; the inputs are read between them, while the task does not write:
    // each is either untouched (-99) or the board's value.
    GPIO_NODE_STRUCT* node = master.PortNodes().front();
    for (int run = 0; run < 4; ++run) {
        master.StartDataSendRecv();
        for (int round = 0; round < 4; ++round) {
            master.SetResetNodeDataRecvd(node, false);
            ASSERT_TRUE(BoardTest::WaitFor([&] { return master.IsNodeDataRecvd(node); }, 5000));
        }
        master.StopDataSendRecv();
        const double udi = BoardCyclic::ReadModelValue(v.udi, format);
        const double aii = BoardCyclic::ReadModelValue(v.aii, format);
        EXPECT_TRUE(udi == -99.0 || udi == 2.5) << udi;
        EXPECT_TRUE(aii == -99.0 || aii == 10.0) << aii;
        EXPECT_TRUE(v.diChannels[0] == -7 || v.diChannels[0] == 1);
    }
    EXPECT_TRUE(faulty.proxy.WaitForLine(QStringLiteral("FAULT ") + GetParam().fault, 1000));
    EXPECT_TRUE(BoardTest::WaitFor(
        [&] { return BoardTest::HasMessage(QLatin1String(GetParam().reported)); }, 2000))
        << BoardTest::Messages().join("\n").toStdString();
    // Good rounds still come through between the spoiled ones.
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), 2.5);
}

INSTANTIATE_TEST_SUITE_P(SimGPIO, SpoiledReplies,
    testing::Values(FaultCase { "dropped", "drop", "(no reply)" },
        FaultCase { "delayed", "delay", "(no reply)" },
        FaultCase { "badChecksum", "badsum", "(checksum error)" },
        FaultCase { "errorReply", "error", "(error reply 0x76)" },
        FaultCase { "truncated", "truncate", "(reply too short for its endpoints)" }),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(SpoiledDescription, inflatedNestedLengthRefusesTheDevice)
{
    BoardTest::CaptureMessages();
    BoardBehindFaultProxy faulty;
    ASSERT_TRUE(faulty.Start({ "inflate" }));
    SimGPIO master({ faulty.Address() }, "", "", false, false, 0, false, 0, true, true, 5, 300, 2);
    EXPECT_TRUE(master.PortNodes().empty());
    EXPECT_TRUE(master.EndPoints().empty());
    EXPECT_TRUE(BoardTest::HasMessage("sent a malformed description: nested length"));
}

} // namespace

namespace {

// A board that answers every round, but with a reply whose data cannot be taken: the rounds
// count as answered for quality of service (the board is there), no input is written and the
// fault is reported.
class EverySpoiledReply : public testing::TestWithParam<FaultCase>
{
};

TEST_P(EverySpoiledReply, countsAsAnsweredButIsNotApplied)
{
    BoardTest::CaptureMessages();
    BoardBehindFaultProxy faulty;
    ASSERT_TRUE(faulty.Start({ GetParam().fault, "--every", "1" }));
    SimGPIO master({ faulty.Address() }, "", "", false, false, 0, false, 0, true, true, 5, 300, 2);
    ASSERT_EQ(master.PortNodes().size(), 1u);
    BoardTest::ModelVariables v;
    const BoardNumberFormat format = BoardTest::Format(false, false, 0);
    ASSERT_TRUE(BoardTest::BindEmulatorEndpoint(master, v, format));
    master.SetEPQoS(1, "EP1", 50, &v.qos);
    master.StartDataSendRecv();
    ASSERT_TRUE(faulty.proxy.WaitForLine(QStringLiteral("FAULT ") + GetParam().fault, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    master.StopDataSendRecv();
    EXPECT_EQ(v.qos, 1);
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), -99.0);
    EXPECT_EQ(v.diChannels[0], -7);
    EXPECT_TRUE(BoardTest::HasMessage(QLatin1String(GetParam().reported)))
        << BoardTest::Messages().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(SimGPIO, EverySpoiledReply,
    testing::Values(FaultCase { "errorReply", "error", "(error reply 0x76)" },
        FaultCase { "badChecksum", "badsum", "(checksum error)" }),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
