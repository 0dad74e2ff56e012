// An RS-485 port node scans slaves 0 to 31 of its bus: emulated slaves from the device fields,
// or the real slaves at addresses 1 to 32, asked through the port node's own task. The bus is
// a pseudo-terminal pair; its far end is a thread or the board node program.

#include "BoardBinding.h"
#include "BoardTestSupport.h"
#include "PtyBoard.h"
#include "PtyBusDevice.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

using BoardTest::PtyBusDevice;
using Bytes = PtyBusDevice::Bytes;

// The message capture starts before the SimGPIO is built, because the scan runs in its constructor
// and the tests look for messages reported there.
std::unique_ptr<SimGPIO> Master(const QString& specification)
{
    BoardTest::CaptureMessages();
    return std::make_unique<SimGPIO>(
        QStringList { specification }, "", "", false, false, 0, false, 0, true, true, 5, 150, 1);
}

// The cast holds only for children that are sub-nodes, as the slaves below a port node are. An
// index past the end throws from at() instead of reading beyond the vector.
GPIO_NODE_STRUCT* Slave(const GPIO_NODE_STRUCT* portNode, size_t i)
{
    return static_cast<GPIO_NODE_STRUCT*>(portNode->children.at(i));
}

// Copying the bytes avoids a misaligned read, since a payload need not start on a float boundary.
float FloatOf(const uint8_t* bytes)
{
    float value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

Bytes BytesOf(float value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The start value is stored before the variable is bound, so the exchange never sees it unset.
// ASSERT_NE returns from this helper only: after a null IO the calling test goes on with the
// variable unbound and still zero. The inputs start at -99, a value no device here sends, so a
// reply that never arrived is noticed.
void BindReal(GPIO_IO_STRUCT* io, uint8_t* variable, float value)
{
    ASSERT_NE(io, nullptr);
    std::memcpy(variable, &value, 4);
    BoardTest::BindAnalog(io, variable, "Real", "");
}

// Two emulated slaves (the device fields after the first are the bus's further slaves); the
// simple devices behind them answer at their own addresses.
TEST(SimGPIOBus, emulatedSlaves_areFoundDescribedAndExchangeAtTheirAddresses)
{
    // The far end plays both devices and answers by address: 5 returns -2 times the output it got,
    // 6 returns the output plus 1 followed by a constant 7. An empty result means no answer. The
    // payload must be exactly 4 bytes, one float, so the status byte counted in the outer records
    // does not travel to these simple devices.
    PtyBusDevice bus(true, [](const PtyBusDevice::Frame& frame) -> Bytes {
        if (frame.payload.size() != 4)
            return {};
        const float out = FloatOf(frame.payload.data());
        if (frame.address == 5)
            return PtyBusDevice::Reply(BytesOf(-2.0f * out));
        Bytes inputs = BytesOf(out + 1.0f);
        const Bytes second = BytesOf(7.0f);
        inputs.insert(inputs.end(), second.begin(), second.end());
        return frame.address == 6 ? PtyBusDevice::Reply(inputs) : Bytes {};
    });
    ASSERT_TRUE(bus.IsOpen());
    // Two slaves in one specification: address 5 named emu with one user input and one user
    // output, and address 6 named second with two inputs and one output. The sizes checked below
    // follow from this, 1 + 4 = 5 and 1 + 2 * 4 = 9 input bytes.
    auto master = Master(QStringLiteral("COM0#rs485,5#115200$emu#1#1,6$second#2#1"));
    ASSERT_EQ(master->RootNodes().size(), 1u);
    ASSERT_EQ(master->PortNodes().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
    EXPECT_TRUE(BoardTest::HasMessage("1|Device detected at COM0"));
    const GPIO_NODE_STRUCT* port = master->PortNodes().front();
    ASSERT_EQ(port->children.size(), 2u);
    EXPECT_FALSE(port->child_is_endpoint[0]);
    EXPECT_FALSE(port->child_is_endpoint[1]);
    EXPECT_EQ(Slave(port, 0)->number2, 5u);
    EXPECT_EQ(Slave(port, 1)->number2, 6u);
    // The node takes the name of the port; the name from the device fields goes to the endpoint
    // below it.
    EXPECT_STREQ(Slave(port, 1)->name, "COM0");
    // Outer records: a status byte plus 4 bytes per user IO each way.
    EXPECT_EQ(port->child_input_counts[0], 5);
    EXPECT_EQ(port->child_output_counts[0], 5);
    EXPECT_EQ(port->child_input_counts[1], 9);
    ASSERT_EQ(master->EndPoints().size(), 2u);
    EXPECT_STREQ(master->EndPoints()[0]->name, "emu");
    EXPECT_STREQ(master->EndPoints()[1]->name, "second");
    // Emulated slaves are described from the specification alone, so the bus stays silent until
    // the exchange starts.
    EXPECT_TRUE(bus.Frames().empty());

    alignas(8) uint8_t out5[8] = {}, in5[8] = {}, out6[8] = {}, in6a[8] = {}, in6b[8] = {};
    BindReal(master->GetIOFromName("emu", "UDO0"), out5, 2.5f);
    BindReal(master->GetIOFromName("emu", "UDI0"), in5, -99.0f);
    BindReal(master->GetIOFromName("second", "UDO0"), out6, 4.0f);
    BindReal(master->GetIOFromName("second", "UDI0"), in6a, -99.0f);
    BindReal(master->GetIOFromName("second", "UDI1"), in6b, -99.0f);
    master->StartDataSendRecv();
    ASSERT_TRUE(BoardTest::WaitRounds(*master, 3));
    // The exchange is stopped before the inputs are compared, so they no longer change. An output
    // of 2.5 to address 5 returns as -5, and 4 to address 6 returns as 5 and 7.
    master->StopDataSendRecv();
    EXPECT_FLOAT_EQ(FloatOf(in5), -5.0f);
    EXPECT_FLOAT_EQ(FloatOf(in6a), 5.0f);
    EXPECT_FLOAT_EQ(FloatOf(in6b), 7.0f);
    std::set<int> addresses;
    for (const PtyBusDevice::Frame& frame : bus.Frames())
        addresses.insert(frame.address);
    EXPECT_EQ(addresses, (std::set<int> { 5, 6 }));
}

TEST(SimGPIOBus, noSlaveAnswers_thePortNodeIsDeletedAfterAskingEveryAddress)
{
    // The far end records frames but never answers, so each address runs into its timeout.
    PtyBusDevice bus(true, [](const PtyBusDevice::Frame&) { return Bytes {}; });
    ASSERT_TRUE(bus.IsOpen());
    auto master = Master(QStringLiteral("COM0#rs485,1#115200"));
    ASSERT_EQ(master->RootNodes().size(), 1u);
    EXPECT_TRUE(master->PortNodes().empty());
    EXPECT_TRUE(master->RootNodes().front()->children.empty());
    EXPECT_TRUE(master->EndPoints().empty());
    EXPECT_TRUE(BoardTest::HasMessage("2|Failed to connect to device at port/address COM0"));
    std::set<int> asked;
    // A set is used because an address may be asked more than once. 32 distinct integers with a
    // minimum of 1 and a maximum of 32 can only be the full run, with no address left out.
    for (const PtyBusDevice::Frame& frame : bus.Frames()) {
        EXPECT_EQ(frame.payload, Bytes { BoardFrame::kCmdPing });
        asked.insert(frame.address);
    }
    EXPECT_EQ(asked.size(), 32u);
    EXPECT_EQ(*asked.begin(), 1);
    EXPECT_EQ(*asked.rbegin(), 32);
}

// A real slave (the board node program at address 7) is found among the 32 addresses and
// exchanges cyclic data through the port node's task.
TEST(SimGPIOBus, realSlave_isFoundAndExchangesThroughThePortNodesTask)
{
    BoardTest::CaptureMessages();
    BoardTest::PtyBoard board;
    // The board program has to be running before the master is built, as the scan happens during
    // construction.
    ASSERT_TRUE(board.Start({ QStringLiteral("rs485"), QStringLiteral("7") }));
    {
        // The inner block destroys the master before the board, so the slave is still there while
        // the master shuts down.
        SimGPIO master({ QStringLiteral("COM0#rs485,1#115200") }, "", "", false, false, 0, false, 0,
            true, true, 5, 150, 1);
        ASSERT_EQ(master.PortNodes().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
        const GPIO_NODE_STRUCT* port = master.PortNodes().front();
        ASSERT_EQ(port->children.size(), 1u);
        EXPECT_EQ(Slave(port, 0)->number2, 7u);
        ASSERT_EQ(master.EndPoints().size(), 1u);
        EXPECT_STREQ(master.EndPoints().front()->name, "node");
        alignas(8) uint8_t udo[8] = {}, udi[8] = {};
        BindReal(master.GetIOFromName("node", "UDO0"), udo, 2.5f);
        BindReal(master.GetIOFromName("node", "UDI0"), udi, -99.0f);
        master.StartDataSendRecv();
        ASSERT_TRUE(BoardTest::WaitRounds(master, 3));
        // 0x40200000 is the bit pattern of 2.5f. The board's own output line proves that the value
        // reached it, and the equal input below that it came back. The wait comes before the stop,
        // while rounds are still being sent.
        EXPECT_TRUE(board.WaitForLine("OUT 40200000", 2000));
        master.StopDataSendRecv();
        EXPECT_FLOAT_EQ(FloatOf(udi), 2.5f);
    }
}

// The field emulation is the name put into the specification, and endpoint is the name expected on
// the built endpoint.
struct NameCase
{
    const char* name;
    const char* emulation;
    const char* endpoint;
};

class BusEmulationName : public testing::TestWithParam<NameCase>
{
};

// The far end is silent, yet an endpoint is found, since an emulated slave needs no answer to the
// scan.
TEST_P(BusEmulationName, sixteenCharactersOrMoreLoseTheLastTwo)
{
    PtyBusDevice bus(true, [](const PtyBusDevice::Frame&) { return Bytes {}; });
    ASSERT_TRUE(bus.IsOpen());
    auto master
        = Master(QStringLiteral("COM0#rs485,3$%1#1#1").arg(QLatin1String(GetParam().emulation)));
    ASSERT_EQ(master->EndPoints().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
    EXPECT_STREQ(master->EndPoints().front()->name, GetParam().endpoint);
}

// The rows sit on both sides of the limit: 15 characters pass unchanged, 16 become 14 and 17
// become 15. The shortening is thus a fixed cut of two and not a cut to a fixed length.
INSTANTIATE_TEST_SUITE_P(SimGPIOBus, BusEmulationName,
    testing::Values(NameCase { "fifteen", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO" },
        NameCase { "sixteen", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMN" },
        NameCase { "seventeen", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO" }),
    BoardTest::CaseName<testing::TestParamInfo<NameCase>>);

} // namespace
