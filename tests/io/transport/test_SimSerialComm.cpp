// The USB serial port: over a pseudo-terminal pair (bytes, time-outs, frames) and over a
// recording device (the open rules, DTR).

#include "SerialTestSupport.h"

#include <chrono>
#include <thread>

namespace {

using SerialTest::Bytes;
using SerialTest::DoubleFixture;
using SerialTest::PtyFixture;

int64_t Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - since)
        .count();
}

using SerialPty = PtyFixture;

TEST_F(SerialPty, bytesTravelBothWays)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    ASSERT_EQ(port.IsPortOpen(), 1);
    const Bytes out { 1, 2, 3, 0xFF };
    EXPECT_EQ(port.Send(out.data(), int(out.size())), 4);
    EXPECT_EQ(FarRead(4), out);
    FarWrite({ 9, 8, 7 });
    uint8_t in[16] = {};
    EXPECT_EQ(port.Receive(in, sizeof in, 3, 1000), 3);
    EXPECT_EQ(Bytes(in, in + 3), (Bytes { 9, 8, 7 }));
}

// Two port objects on the one device, used from two threads (two board port nodes on one
// port): each write reaches the far end whole, even when the tty takes it in pieces.
TEST_F(SerialPty, twoPortsOnOneDeviceFromTwoThreads_keepEveryWriteWhole)
{
    SimSerialComm first(4096);
    SimSerialComm second(4096);
    first.Initialize("COM0", 115200, 0, 8, 1, 1);
    second.Initialize("COM0", 115200, 0, 8, 1, 1);
    ASSERT_EQ(first.IsPortOpen(), 1);
    ASSERT_EQ(second.IsPortOpen(), 1);
    constexpr int kBlock = 3000;
    constexpr int kBlocks = 20;
    const auto writer = [&](SimSerialComm& port, uint8_t mark) {
        const Bytes block(kBlock, mark);
        for (int i = 0; i < kBlocks; ++i)
            port.Send(block.data(), kBlock);
    };
    std::thread a(writer, std::ref(first), uint8_t('A'));
    std::thread b(writer, std::ref(second), uint8_t('B'));
    const Bytes got = FarRead(size_t(2 * kBlock * kBlocks), 3000);
    a.join();
    b.join();
    ASSERT_EQ(got.size(), size_t(2 * kBlock * kBlocks));
    for (size_t at = 0; at < got.size(); at += kBlock)
        ASSERT_EQ(
            Bytes(got.begin() + long(at), got.begin() + long(at + kBlock)), Bytes(kBlock, got[at]))
            << "block at " << at << " was interleaved";
}

TEST_F(SerialPty, minimumZero_returnsEverythingBufferedOnceOneByteCame)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    FarWrite({ 1, 2, 3, 4, 5 });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint8_t in[16] = {};
    EXPECT_EQ(port.Receive(in, sizeof in, 0, 500), 5);
}

TEST_F(SerialPty, timeoutZero_dropsAPartialRead)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    FarWrite({ 1, 2 });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint8_t in[16] = {};
    EXPECT_EQ(port.Receive(in, sizeof in, 5, 0), 0);
    EXPECT_EQ(port.BytesAvailable(), 0);
}

TEST_F(SerialPty, timeout_countsFromTheLastByte)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    std::thread far([this] {
        for (int i = 0; i < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            FarWrite({ uint8_t(i) });
        }
    });
    uint8_t in[16] = {};
    const auto start = std::chrono::steady_clock::now();
    // 100 ms would have passed before the fourth byte, but each byte restarts the clock.
    EXPECT_EQ(port.Receive(in, sizeof in, 4, 100), 4);
    EXPECT_GE(Ms(start), 200);
    far.join();
    const auto idle = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Receive(in, sizeof in, 1, 50), 0);
    EXPECT_GE(Ms(idle), 50);
}

TEST_F(SerialPty, boardFrameRead_skipsJunkAndKeepsTheNextFrame)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    // Junk, a padded frame of 3 payload bytes, then the start of the next frame.
    FarWrite({ 0x01, 0x02, 0xF5, 3, 0, 6, 1, 2, 3, 0, 0x75, 0, 0 });
    uint8_t in[64] = {};
    ASSERT_EQ(port.ReceiveGpio(in, sizeof in, 500), 7);
    EXPECT_EQ(Bytes(in, in + 7), (Bytes { 0x75, 3, 0, 6, 1, 2, 3 }));
    FarWrite({ 0 });
    ASSERT_EQ(port.ReceiveGpio(in, sizeof in, 500), 4);
    EXPECT_EQ(Bytes(in, in + 4), (Bytes { 0x75, 0, 0, 0 }));
}

TEST_F(SerialPty, boardFrameRead_refusesAFrameLargerThanTheDestination)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    FarWrite({ 0x75, 0x00, 0x01, 0 });
    uint8_t in[64] = {};
    EXPECT_EQ(port.ReceiveGpio(in, sizeof in, 200), -1);
    FarWrite({ 0xF5, 1, 0, 6, 6, 0 });
    EXPECT_EQ(port.ReceiveGpio(in, sizeof in, 500), 5);
}

TEST_F(SerialPty, boardFrameRead_withTimeoutZeroNeverReturnsAFrame)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    FarWrite({ 0xF5, 1, 0, 6, 6, 0 });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint8_t in[64] = {};
    EXPECT_LE(port.ReceiveGpio(in, sizeof in, 0), 0);
}

TEST_F(SerialPty, lengthFieldRead_takesTheAnnouncedFrame)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    FarWrite({ 0xAB, 3, 0, 7, 8, 9 });
    uint8_t in[64] = {};
    EXPECT_EQ(port.Receive(in, sizeof in, 1, 2, 500), 6);
    EXPECT_EQ(port.Receive(in, sizeof in, -1, 2, 500), -1);
    EXPECT_EQ(port.Receive(in, sizeof in, 0, 5, 500), -1);
    // A 4-byte field near its maximum never completes (and cannot wrap): the time-out ends it.
    FarWrite({ 0xFF, 0xFF, 0xFF, 0xFF, 1 });
    EXPECT_EQ(port.Receive(in, sizeof in, 0, 4, 100), 0);
}

TEST_F(SerialPty, recvData_leavesTheRestForPeek)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    FarWrite({ 1, 2, 3 });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(port.BytesAvailable(), 3);
    uint8_t in[2] = {};
    EXPECT_EQ(port.RecvData(in, 2), 2);
    EXPECT_EQ(port.Peek(0), 3);
    EXPECT_EQ(port.Peek(1), 0);
}

TEST_F(SerialPty, farEndClosed_reportsNotOpen)
{
    SimSerialComm port(4096);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    ASSERT_EQ(port.IsPortOpen(), 1);
    ::close(m_far);
    m_far = ::open("/dev/null", O_RDONLY);
    uint8_t in[8] = {};
    EXPECT_LE(port.Receive(in, sizeof in, 1, 100), 0);
    EXPECT_EQ(port.IsPortOpen(), -1);
    EXPECT_EQ(port.IsLastError(), 1);
}

using SerialDouble = DoubleFixture;

TEST_F(SerialDouble, secondPortOfTheSameName_sharesTheDeviceWithoutOpeningAgain)
{
    void* first = SimSerialComm_Init("COM0", 115200, 0, 8, 1, 1, 256);
    void* second = SimSerialComm_Init("COM0", 115200, 0, 8, 1, 1, 256);
    EXPECT_EQ(device.opens, 1);
    EXPECT_EQ(device.selects, 1);
    EXPECT_EQ(SimSerialComm_IsPortOpen(second), 1);
    SimSerialComm_Clear(first);
    SimSerialComm_Clear(second);
    SimSerialComm_Clear(nullptr);
    EXPECT_TRUE(device.open); // the device stays open after the ports are gone
}

TEST_F(SerialDouble, otherPortName_doesNotReuseTheOpenDevice)
{
    void* first = SimSerialComm_Init("COM0", 115200, 0, 8, 1, 1, 256);
    void* other = SimSerialComm_Init("COM1", 115200, 0, 8, 1, 1, 256);
    EXPECT_EQ(SimSerialComm_IsPortOpen(first), 1);
    EXPECT_EQ(SimSerialComm_IsPortOpen(other), -1);
    const uint8_t byte = 1;
    EXPECT_EQ(SimSerialComm_Send(other, &byte, 1), -1);
    SimSerialComm_Clear(first);
    SimSerialComm_Clear(other);
}

TEST_F(SerialDouble, unknownPort_givesUpAndReportsNotOpen)
{
    SimSerialComm port(64);
    port.Initialize("COM7", 9600, 0, 8, 1, 0);
    EXPECT_EQ(device.opens, 0);
    EXPECT_EQ(port.IsPortOpen(), -1);
    EXPECT_FALSE(SimSerialComm::IsPortPresent("COM7"));
    EXPECT_FALSE(SimSerialComm::IsPortPresent(nullptr));
    EXPECT_TRUE(SimSerialComm::IsPortPresent("COM0"));
}

TEST_F(SerialDouble, controlCodeZero_raisesDtrAfterAnEmptyRead)
{
    SimSerialComm port(64);
    port.Initialize("COM0", 9600, 0, 8, 1, 0);
    port.RecvProcess();
    ASSERT_EQ(device.dtr.size(), 1u);
    EXPECT_TRUE(device.dtr[0]);
    port.SetDTR(false);
    EXPECT_FALSE(device.dtr.back());
    SimSerialComm::CloseJavaDevice();
    SimSerialComm other(64);
    other.Initialize("COM0", 9600, 0, 8, 1, 1);
    other.RecvProcess();
    other.SetDTR(true);
    EXPECT_EQ(device.dtr.size(), 2u);
}

TEST_F(SerialDouble, sendOfNothing_makesNoDeviceCall)
{
    void* port = SimSerialComm_Init("COM0", 115200, 0, 8, 1, 1, 256);
    EXPECT_EQ(SimSerialComm_Send(port, nullptr, 0), 0);
    EXPECT_EQ(device.sends, 0);
    device.sendResult = 2;
    const uint8_t data[4] = { 1, 2, 3, 4 };
    EXPECT_EQ(SimSerialComm_Send(port, data, 4), 2); // a short write is not reported as 4
    SimSerialComm_Clear(port);
}

TEST_F(SerialDouble, fullBuffer_isDroppedBeforeTheNextPoll)
{
    SimSerialComm port(4);
    port.Initialize("COM0", 115200, 0, 8, 1, 1);
    device.queued = { 1, 2, 3, 4 };
    EXPECT_EQ(port.BytesAvailable(), 4);
    device.queued = { 5 };
    EXPECT_EQ(port.BytesAvailable(), 1);
    EXPECT_EQ(port.Peek(0), 5);
}

} // namespace
