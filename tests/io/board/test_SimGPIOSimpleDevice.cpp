// An emulated board in front of a simple device on a serial port: the board answers every
// request in process, and in the cyclic exchange the device, a thread on the far end of a
// pseudo-terminal pair, gets only the board's raw output values and answers with its raw input
// values.

#include "BoardBinding.h"
#include "BoardTestSupport.h"
#include "PtyBusDevice.h"
#include "io/board/BoardPortText.h"

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using BoardTest::PtyBusDevice;
using Bytes = PtyBusDevice::Bytes;

float FloatOf(const Bytes& bytes)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        bits |= uint32_t(bytes[i]) << (8 * i);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

Bytes BytesOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return { uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24) };
}

// The device's input is its output times -2, so a value that returns was through the device.
Bytes DoublingDevice(const PtyBusDevice::Frame& frame)
{
    if (frame.code != BoardFrame::kRequest || frame.payload.size() != 4)
        return {};
    return PtyBusDevice::Reply(BytesOf(-2.0f * FloatOf(frame.payload)));
}

using BoardTest::FormatCase;
using BoardTest::UserVariables;

class SimpleDeviceRun : public testing::Test
{
protected:
    std::unique_ptr<SimGPIO> Master(const char* specification, const BoardNumberFormat& f)
    {
        BoardTest::CaptureMessages();
        return std::make_unique<SimGPIO>(QStringList { QString::fromLatin1(specification) }, "", "",
            false, false, f.use64BitTypes ? 1 : 0, f.fixedPoint, f.fractionBits, true, true, 5, 150,
            1);
    }

    static bool Bind(
        SimGPIO& master, const char* endpoint, UserVariables& v, const BoardNumberFormat& f)
    {
        if (!BoardTest::BindUser(master, endpoint, v, f))
            return false;
        master.SetEPQoS(1, endpoint, 100, &v.qos);
        return true;
    }
};

class SimpleDeviceFormats : public SimpleDeviceRun, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(SimpleDeviceFormats, cyclicValuesGoThroughTheDeviceAndEverythingElseStaysInProcess)
{
    const BoardNumberFormat format = BoardTest::FormatOf(GetParam());
    PtyBusDevice device(false, DoublingDevice);
    ASSERT_TRUE(device.IsOpen());
    auto master = Master("COM0,115200$emu#1#1", format);
    ASSERT_EQ(master->PortNodes().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
    // Ping, describe, modes and configuration were answered by the board in process.
    EXPECT_TRUE(device.Frames().empty());
    UserVariables v;
    ASSERT_TRUE(Bind(*master, "emu", v, format));
    master->StartDataSendRecv();
    ASSERT_TRUE(BoardTest::WaitRounds(*master, 3));
    master->StopDataSendRecv();
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), -5.0)
        << BoardTest::Messages().join("\n").toStdString();
    EXPECT_EQ(v.qos, 1);
    const auto frames = device.Frames();
    ASSERT_GE(frames.size(), 3u);
    for (const PtyBusDevice::Frame& frame : frames) {
        EXPECT_EQ(frame.code, BoardFrame::kRequest);
        EXPECT_FLOAT_EQ(FloatOf(frame.payload), 2.5f);
        EXPECT_EQ(frame.payload.size(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(SimGPIO, SimpleDeviceFormats,
    testing::ValuesIn(BoardTest::NumberFormats()),
    BoardTest::CaseName<testing::TestParamInfo<FormatCase>>);

struct FaultCase
{
    const char* name;
    Bytes answer; // empty: the device stays silent
    const char* reported;
    // A frame that came counts as answered for quality of service, though its data is not used.
    int32_t qos;
};

class SimpleDeviceFaults : public SimpleDeviceRun, public testing::WithParamInterface<FaultCase>
{
};

// The round's data is not used: the model's input keeps its value and the fault is reported;
// quality of service tells a device that answered from one that is silent.
TEST_P(SimpleDeviceFaults, badAnswer_leavesTheInputsAndIsReported)
{
    const FaultCase& c = GetParam();
    const BoardNumberFormat format = BoardTest::Format(false, false, 0);
    PtyBusDevice device(false, [&](const PtyBusDevice::Frame&) { return c.answer; });
    ASSERT_TRUE(device.IsOpen());
    auto master = Master("COM0,115200$emu#1#1", format);
    ASSERT_EQ(master->PortNodes().size(), 1u);
    UserVariables v;
    ASSERT_TRUE(Bind(*master, "emu", v, format));
    master->StartDataSendRecv();
    ASSERT_TRUE(BoardTest::WaitRounds(*master, 2));
    master->StopDataSendRecv();
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), -99.0);
    EXPECT_EQ(v.qos, c.qos);
    EXPECT_TRUE(BoardTest::HasMessage(QLatin1String(c.reported)))
        << BoardTest::Messages().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(SimGPIO, SimpleDeviceFaults,
    testing::Values(FaultCase { "silent", {}, "(no reply)", 0 },
        FaultCase { "shortPayload", PtyBusDevice::Reply({ 1, 2 }),
            "(device reply does not carry the emulated board's inputs)", 1 },
        FaultCase { "longPayload", PtyBusDevice::Reply({ 1, 2, 3, 4, 5, 6 }),
            "(device reply does not carry the emulated board's inputs)", 1 },
        FaultCase { "errorReply", PtyBusDevice::Reply({ 0, 0, 0x80, 0x3F }, 0x76),
            "(error reply 0x76)", 1 },
        FaultCase { "badChecksum", { 0x75, 4, 0, 0x55, 0, 0, 0x80, 0x3F }, "(checksum error)", 1 },
        FaultCase {
            "junkBytes", { 0x13, 0x37, 0x42, 0x99, 0x01, 0x02, 0x03, 0x04 }, "(no reply)", 0 }),
    BoardTest::CaseName<testing::TestParamInfo<FaultCase>>);

// A simple device listening on 127.0.0.1 at a fixed port, played by a thread: it takes the board
// frames of the connections it accepts and answers with what the handler returns.
class TcpDevice
{
public:
    TcpDevice(uint16_t port, PtyBusDevice::Handler handler)
        : m_handler(std::move(handler))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_listening = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_listener, 4) == 0;
        m_thread = std::thread([this] { Serve(); });
    }
    ~TcpDevice()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    bool IsListening() const { return m_listening; }
    int Frames() const { return m_frames; }

private:
    void Serve()
    {
        int connection = -1;
        Bytes pending;
        while (!m_stop) {
            pollfd p { connection >= 0 ? connection : m_listener, POLLIN, 0 };
            if (::poll(&p, 1, 2) <= 0)
                continue;
            if (connection < 0) {
                connection = ::accept(m_listener, nullptr, nullptr);
                continue;
            }
            uint8_t chunk[512];
            const ssize_t n = ::read(connection, chunk, sizeof chunk);
            if (n <= 0) {
                ::close(connection); // the master reconnects with a new port object
                connection = -1;
                pending.clear();
                continue;
            }
            pending.insert(pending.end(), chunk, chunk + n);
            while (Answer(connection, pending)) { }
        }
        if (connection >= 0)
            ::close(connection);
    }
    bool Answer(int connection, Bytes& pending)
    {
        if (pending.size() < size_t(BoardFrame::kHeaderSize))
            return false;
        const size_t n = size_t(pending[1] | (pending[2] << 8));
        const size_t total = BoardFrame::kHeaderSize + n + ((pending[0] & 0x80) ? 1 : 0);
        if (pending.size() < total)
            return false;
        PtyBusDevice::Frame frame;
        frame.code = uint8_t(pending[0] & 0x7F);
        frame.payload.assign(pending.begin() + BoardFrame::kHeaderSize,
            pending.begin() + long(BoardFrame::kHeaderSize + n));
        pending.erase(pending.begin(), pending.begin() + long(total));
        ++m_frames;
        const Bytes reply = m_handler(frame);
        return reply.empty() || ::write(connection, reply.data(), reply.size()) >= 0;
    }

    PtyBusDevice::Handler m_handler;
    int m_listener = -1;
    bool m_listening = false;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_frames { 0 };
    std::thread m_thread;
};

// A network device field that names no port means the device at port 52001, also behind an
// emulated board: the round goes through that device, not through the in-process stand-in.
TEST_F(SimpleDeviceRun, emulatedBoardWithoutAPort_talksToTheDeviceAtPort52001)
{
    const BoardNumberFormat format = BoardTest::Format(false, false, 0);
    TcpDevice device(BoardPortText::kDefaultPort, DoublingDevice);
    ASSERT_TRUE(device.IsListening());
    auto master = Master("127.0.0.1,127.0.0.1$emu#1#1", format);
    ASSERT_EQ(master->PortNodes().size(), 1u) << BoardTest::Messages().join("\n").toStdString();
    EXPECT_EQ(master->PortNodes().front()->number2, 52001u);
    UserVariables v;
    ASSERT_TRUE(Bind(*master, "emu", v, format));
    master->StartDataSendRecv();
    ASSERT_TRUE(BoardTest::WaitRounds(*master, 3));
    master->StopDataSendRecv();
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), -5.0)
        << "the stand-in would have looped 2.5 back";
    EXPECT_GE(device.Frames(), 3);
    EXPECT_EQ(v.qos, 1);
}

} // namespace
