#include "BoardTestSupport.h"
#include "io/board/BoardPortText.h"
#include "io/board/SimGPIO.h"

#include <gtest/gtest.h>

namespace {

GPIO_IO_STRUCT MakeIo(uint8_t type, int32_t r0, int32_t r1, int32_t r2)
{
    GPIO_IO_STRUCT io;
    io.type = type;
    io.resolutions[0] = r0;
    io.resolutions[1] = r1;
    io.resolutions[2] = r2;
    return io;
}

TEST(SimGPIOResolution, analogEntriesAreOfferedUntilTheFirstEnding)
{
    GPIO_IO_STRUCT io = MakeIo(GPIO_IO_AII, 12 | (1000 << 8), 0, 16 | (50 << 8));
    EXPECT_EQ(SimGPIO::GetIOSuppResStrings(&io), QStringList { "12bit-1000Hz" });
    SimGPIO::SetIOSelRes("12bit-1000Hz", &io);
    EXPECT_EQ(io.sel_resolution, 12 | (1000 << 8));
    SimGPIO::SetIOSelRes("16bit-50Hz", &io);
    EXPECT_EQ(io.sel_resolution, 0);
}

TEST(SimGPIOResolution, counterDigitalAndUserTexts)
{
    GPIO_IO_STRUCT pc = MakeIo(GPIO_IO_PC, 500, -1, 0);
    EXPECT_EQ(SimGPIO::GetIOSuppResStrings(&pc), (QStringList { "500 msec", "4294967295 msec" }));
    SimGPIO::SetIOSelRes("4294967295 msec", &pc);
    EXPECT_EQ(pc.sel_resolution, -1);
    GPIO_IO_STRUCT di = MakeIo(GPIO_IO_DI, 0, 0, 0);
    EXPECT_EQ(SimGPIO::GetIOSuppResStrings(&di).size(), 16);
    EXPECT_EQ(SimGPIO::GetIOSuppResStrings(&di).last(), "15");
    GPIO_IO_STRUCT udo = MakeIo(GPIO_IO_UDO, 1, 0, 2);
    EXPECT_EQ(SimGPIO::GetIOSuppResStrings(&udo), (QStringList { "Integer", "Real" }));
    udo.sel_resolution = 7;
    SimGPIO::SetIOSelRes("Real", &udo); // the second entry, even when it is 0
    EXPECT_EQ(udo.sel_resolution, 0);
}

TEST(SimGPIORange, pairsAreOfferedAndSelectedByText)
{
    GPIO_IO_STRUCT io = MakeIo(GPIO_IO_AOI, 0, 0, 0);
    const float mins[3] = { -10, 0, 0 }, maxs[3] = { 10, 0.5f, 0 }, defs[3] = { 1, 2, 3 };
    for (int i = 0; i < 3; ++i) {
        io.range_min[i] = mins[i];
        io.range_max[i] = maxs[i];
        io.range_default[i] = defs[i];
    }
    EXPECT_EQ(SimGPIO::GetIOSuppRangeStrings(&io), (QStringList { "-10 to 10", "0 to 0.5" }));
    SimGPIO::SetIOSelRange("0 to 0.5", &io);
    EXPECT_FLOAT_EQ(io.sel_range_max, 0.5f);
    EXPECT_FLOAT_EQ(io.sel_range_default, 2.0f);
    SimGPIO::SetIOSelRange("-10 10", &io);
    EXPECT_FLOAT_EQ(io.sel_range_min, 0.0f);
    EXPECT_FLOAT_EQ(io.sel_range_max, 0.0f);
    EXPECT_FLOAT_EQ(io.sel_range_default, 0.0f);
    GPIO_ABLK_STRUCT block;
    io.sel_resolution = 12 | (1000 << 8);
    SimGPIO::SetIOSelRange("-10 to 10", &io);
    SimGPIO::GetSelResAndRng(&io, block);
    EXPECT_DOUBLE_EQ(block.raw_max, 4095.0);
    EXPECT_DOUBLE_EQ(block.range_min, -10.0);
    GPIO_IO_STRUCT pc = MakeIo(GPIO_IO_PC, 0, 0, 0);
    EXPECT_TRUE(SimGPIO::GetIOSuppRangeStrings(&pc).isEmpty());
}

TEST(SimGPIOTexts, healthTypeAndBits)
{
    GPIO_ENDPOINT_STRUCT endpoint;
    const char* health[]
        = { "Normal", "Checksum Error", "HW Failure", "Resources Full", "Unknown Error", "Normal" };
    for (int code = 0; code < 6; ++code) {
        endpoint.health = uint8_t(code);
        EXPECT_EQ(SimGPIO::GetEPHealthString(&endpoint), QLatin1String(health[code]));
    }
    GPIO_IO_STRUCT io;
    io.type = GPIO_IO_UDO;
    EXPECT_EQ(SimGPIO::GetIOTypeString(&io), "UDO");
    io.type = 9;
    EXPECT_EQ(SimGPIO::GetIOTypeString(&io), "");
    uint32_t word = 0;
    SimGPIO::InsertBit(word, 33, 5); // bit 1
    EXPECT_EQ(word, 2u);
    EXPECT_EQ(SimGPIO::ExtractBit(word, 1), 1);
    SimGPIO::InsertBit(word, 1, 0);
    EXPECT_EQ(word, 0u);
}

TEST(BoardPortText, aliasesAndDeviceFields)
{
    const QString table = "board,127.0.0.1;;empty,;x";
    EXPECT_EQ(BoardPortText::PortAlias("board", table, true), "127.0.0.1");
    EXPECT_EQ(BoardPortText::PortAlias("empty", table, true), "");
    EXPECT_EQ(BoardPortText::PortAlias("other", table, true), "other");
    EXPECT_EQ(BoardPortText::PortAlias("board", table, false), "board");
}

struct NetCase
{
    const char* name;
    const char* text;
    const char* address;
    int port;
    int kind;
    bool client;
    bool inProcess = false;
};

class NetworkDeviceTable : public testing::TestWithParam<NetCase>
{
};

TEST_P(NetworkDeviceTable, parses)
{
    const auto d = BoardPortText::ParseNetworkDevice(GetParam().text);
    EXPECT_EQ(d.address, GetParam().address);
    EXPECT_EQ(d.port, GetParam().port);
    EXPECT_EQ(d.transportKind, GetParam().kind);
    EXPECT_EQ(d.client, GetParam().client);
    EXPECT_EQ(d.inProcess, GetParam().inProcess);
}

INSTANTIATE_TEST_SUITE_P(BoardPortText, NetworkDeviceTable,
    testing::Values(NetCase { "udpThenPort", "10.0.0.5#udp#6000", "10.0.0.5", 6000, 1, false },
        NetCase { "portThenUdp", "10.0.0.5#6000#UDP", "10.0.0.5", 6000, 1, false },
        NetCase { "addressOnlyIsTcpOnTheDefaultPort", "10.0.0.5", "10.0.0.5", 52001, 0, false },
        NetCase { "clientAsFourthField", "10.0.0.5#7000#tcp#Client", "10.0.0.5", 7000, 0, true },
        NetCase { "rawEthernet", "10.0.0.5#mac", "10.0.0.5", 52001, 2, false },
        NetCase {
            "portOutOfRangeFallsToTheNext", "10.0.0.5#70000#6001", "10.0.0.5", 6001, 0, false },
        NetCase { "inProcessKeyword", "127.0.0.1#inprocess", "127.0.0.1", 52001, 0, false, true },
        NetCase {
            "inProcessAfterAPort", "127.0.0.1#6000#InProcess", "127.0.0.1", 6000, 0, false, true }),
    [](const testing::TestParamInfo<NetCase>& info) { return std::string(info.param.name); });

TEST(BoardPortText, serialFieldsAndEmulationGroups)
{
    const auto usb = BoardPortText::ParseSerialDevice("115200", false);
    EXPECT_EQ(usb.baud, 115200u);
    EXPECT_EQ(usb.controlCode, 0);
    EXPECT_EQ(BoardPortText::ParseSerialDevice("0", false).baud, 0u);
    const auto bus = BoardPortText::ParseSerialDevice("7#9600#2", true);
    EXPECT_EQ(bus.address, 7);
    EXPECT_EQ(bus.baud, 9600u);
    EXPECT_EQ(bus.controlCode, 2);
    EXPECT_TRUE(BoardPortText::IsRs485("ttyS1#RS485"));
    EXPECT_EQ(BoardPortText::ParseEmulation("x$emu#4#2").name, "emu");
    EXPECT_EQ(BoardPortText::ParseEmulation("x$emu#0#0").name, "");
    EXPECT_EQ(BoardPortText::ParseEmulation("x$emu#100#29").name, "");
    EXPECT_EQ(BoardPortText::ParseEmulation("x$emu#-5#3").udiCount, 0);
    EXPECT_EQ(BoardPortText::DeviceText("10.0.0.5#udp$emu#1#1"), "10.0.0.5#udp");
}

class SimGPIOConstruction : public testing::Test
{
protected:
    void SetUp() override { BoardTest::CaptureMessages(); }
};

TEST_F(SimGPIOConstruction, localAddressIsRefusedWithoutNetworkPorts)
{
    SimGPIO master({ "0.0.0.0" }, "", "", false, false, 0, false, 0, false, true, 10, 100, 1);
    EXPECT_TRUE(master.RootNodes().empty());
    EXPECT_TRUE(BoardTest::HasMessage("2|Local IP address 0.0.0.0 cannot be found."));
}

TEST_F(SimGPIOConstruction, emptyAliasIsReported)
{
    SimGPIO master(
        { "board,10.0.0.5" }, "board,", "", false, false, 0, false, 0, true, true, 10, 100, 1);
    EXPECT_TRUE(master.RootNodes().empty());
    EXPECT_TRUE(BoardTest::HasMessage("2|Port alias board not properly defined."));
}

TEST_F(SimGPIOConstruction, absentSerialPortsAreReported)
{
    // Serial ports are named COM<index> of the device list: these names are none.
    SimGPIO master({ "ttyUSB0,115200", "ttyS1#rs485,1#9600" }, "", "", false, false, 0, false, 0,
        true, true, 10, 100, 1);
    EXPECT_TRUE(master.RootNodes().empty());
    EXPECT_TRUE(BoardTest::HasMessage("2|Serial port ttyUSB0 cannot be found."));
    EXPECT_TRUE(BoardTest::HasMessage("2|Serial port ttyS1 cannot be found."));
}

TEST_F(SimGPIOConstruction, unreachableTcpDeviceIsNotCreatedAndDefaultsApply)
{
    // Port 1 on loopback refuses at once.
    SimGPIO master(
        { "127.0.0.1,127.0.0.1#1" }, "", "", false, false, 0, false, 0, true, true, -5, -5, -5);
    ASSERT_EQ(master.RootNodes().size(), 1u);
    EXPECT_TRUE(master.PortNodes().empty());
    EXPECT_TRUE(BoardTest::HasMessage("2|Failed to create port/address 127.0.0.1"));
    master.StartDataSendRecv();
    master.StopDataSendRecv();
}

TEST_F(SimGPIOConstruction, nodeWaitsAnswerAtOnceWhenNotExchanging)
{
    SimGPIO master({}, "", "", true, false, 0, false, 0, true, true, 10, 100, 1);
    GPIO_NODE_STRUCT node;
    EXPECT_TRUE(master.IsNodeDataRecvd(&node));
    master.SetResetNodeDataRecvd(&node, true);
    EXPECT_FALSE(node.data_received.load()); // free-running: the flag is never changed
    node.task_state.store(GPIO_TASK_CYCLIC);
    EXPECT_FALSE(master.IsNodeDataRecvd(&node));
    node.task_state.store(GPIO_TASK_NONE);
}

} // namespace
