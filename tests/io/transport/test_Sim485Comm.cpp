// The RS-485 bus master port: the address prefix on the wire, the data limit, the stubs.

#include "SerialTestSupport.h"
#include "io/transport/Sim485Comm.h"

namespace {

using SerialTest::Bytes;

using Rs485Pty = SerialTest::PtyFixture;

TEST_F(Rs485Pty, send_putsThePrefixAheadOfTheData)
{
    void* port = SimRs485Comm_Init("COM0", 115200, 1, 4096);
    ASSERT_EQ(SimRs485Comm_IsPortOpen(port), 1);
    const uint8_t data[5] = { 10, 20, 30, 40, 50 };
    EXPECT_EQ(SimRs485Comm_Send(port, 3, data, 5), 5);
    EXPECT_EQ(FarRead(7), (Bytes { 0xAA, 3, 10, 20, 30, 40, 50 }));
    EXPECT_EQ(SimRs485Comm_Send(port, 0x1FF, data, 1), 1);
    EXPECT_EQ(FarRead(3), (Bytes { 0xAA, 0xFF, 10 }));
    // Replies carry no prefix and are read whatever their origin.
    FarWrite({ 0xF5, 1, 0, 6, 6, 0 });
    uint8_t in[16] = {};
    EXPECT_EQ(SimRs485Comm_Receive(port, in, sizeof in, 6, 500), 6);
    SimRs485Comm_Clear(port);
}

using Rs485Double = SerialTest::DoubleFixture;

TEST_F(Rs485Double, dataLongerThanTheStagingBuffer_isRefused)
{
    Sim485Comm port(256);
    port.Initialize("COM0", 115200, 1);
    std::vector<uint8_t> data(Sim485Comm::kMaxData + 1, 7);
    EXPECT_EQ(port.Send(1, data.data(), int(data.size())), -1);
    EXPECT_EQ(device.sends, 0);
    EXPECT_EQ(port.Send(1, data.data(), Sim485Comm::kMaxData), Sim485Comm::kMaxData);
    EXPECT_EQ(port.Send(2, nullptr, 0), 0);
    EXPECT_EQ(Bytes(device.sent.end() - 2, device.sent.end()), (Bytes { 0xAA, 2 }));
}

TEST(EthStubs, answerFixedValues)
{
    void* handle = SimEthComm_Init("eth0", 1, 2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(SimEthComm_IsPortOpen(handle), -1);
    EXPECT_EQ(SimEthComm_Send(handle, nullptr, 0), -1);
    EXPECT_EQ(SimEthComm_Receive(handle, nullptr, 0), 0);
    SimEthComm_Clear(handle);
}

} // namespace
