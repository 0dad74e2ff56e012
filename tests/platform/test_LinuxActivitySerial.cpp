// The activity's serial methods on Linux: the USB list from the serial-device setting, a device
// of its own per open (beside the board master's process-wide one), and the Bluetooth device
// from its setting: a tty path or a loopback TCP port.
#include "LoopbackListener.h"
#include "platform/LinuxActivitySerial.h"
#include "platform/LinuxSerialDevice.h"
#include "platform/SerialDevice.h"

#include <cctype>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

struct PtyPair
{
    PtyPair()
    {
        char name[256] = {};
        if (::openpty(&far, &slave, name, nullptr, nullptr) == 0) {
            termios raw {};
            ::tcgetattr(far, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(far, TCSANOW, &raw);
            path = name;
        }
    }
    ~PtyPair()
    {
        ::close(slave);
        ::close(far);
    }
    std::string ReadFar(size_t expected) const
    {
        std::string got;
        while (got.size() < expected) {
            pollfd p { far, POLLIN, 0 };
            if (::poll(&p, 1, 2000) <= 0)
                break;
            char chunk[256];
            const ssize_t n = ::read(far, chunk, sizeof chunk);
            if (n <= 0)
                break;
            got.append(chunk, size_t(n));
        }
        return got;
    }
    int far = -1;
    int slave = -1;
    std::string path;
};

class ActivitySerialOnLinux : public testing::Test
{
protected:
    ~ActivitySerialOnLinux() override
    {
        LinuxSerialDevice::SetDevicePatterns("");
        LinuxActivitySerial::SetBluetoothTarget("");
    }
    LinuxActivitySerial m_activity;
};

TEST_F(ActivitySerialOnLinux, usbList_followsTheSerialDeviceSetting)
{
    PtyPair a;
    PtyPair b;
    LinuxSerialDevice::SetDevicePatterns(a.path + ":" + b.path + ":/nonexistent/tty*");
    EXPECT_EQ(m_activity.UsbGetDeviceCount(), 2);
    EXPECT_EQ(m_activity.UsbGetDeviceId(1, false), 0xFFFF); // vendor
    EXPECT_EQ(m_activity.UsbGetDeviceId(1, true), 2); // product: 1 + the index
    EXPECT_EQ(m_activity.UsbGetDeviceId(2, true), 0);
    EXPECT_EQ(m_activity.UsbGetDeviceId(-1, false), 0);
    EXPECT_EQ(m_activity.UsbOpenDevice(0xFFFF, 9, 115200, 0, 0), nullptr); // no such device
}

// Each open is a device of its own: the link's adapter and the board master's port are open
// side by side, and closing one leaves the other as it was.
TEST_F(ActivitySerialOnLinux, eachOpenIsItsOwnDevice_besideTheBoardMastersDevice)
{
    PtyPair board;
    PtyPair link;
    LinuxSerialDevice::SetDevicePatterns(board.path + ":" + link.path);
    SerialDevice& master = SerialDevice::Instance();
    master.SelectDevice(1, 0xFFFF);
    ASSERT_GT(master.Open(115200, 0, 0), 0);

    std::unique_ptr<SerialLinkDevice> first = m_activity.UsbOpenDevice(0xFFFF, 2, 115200, 0, 0);
    std::unique_ptr<SerialLinkDevice> second = m_activity.UsbOpenDevice(0xFFFF, 2, 115200, 0, 0);
    ASSERT_TRUE(first && first->IsOpen());
    ASSERT_TRUE(second && second->IsOpen());
    first->Close();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(second->IsOpen());
    EXPECT_TRUE(master.IsOpen());

    const uint8_t hello[] = { 'h', 'i' };
    EXPECT_EQ(second->Send(hello, 2, 100), 2);
    EXPECT_EQ(link.ReadFar(2), "hi");
    EXPECT_EQ(master.Send(hello, 1, 100), 1);
    EXPECT_EQ(board.ReadFar(1), "h");
    second->SetDtr(true); // a pseudo-terminal has no modem lines: nothing happens
    master.Close();
}

TEST_F(ActivitySerialOnLinux, bluetoothTty_isTheConfiguredPath)
{
    EXPECT_EQ(m_activity.BtConnectDevice("HC-05", ""), nullptr); // nothing configured
    PtyPair pty;
    LinuxActivitySerial::SetBluetoothTarget(pty.path);
    std::unique_ptr<SerialLinkDevice> device = m_activity.BtConnectDevice("HC-05", "");
    ASSERT_TRUE(device && device->IsOpen());
    const uint8_t bytes[] = { 1, 2, 3 };
    EXPECT_EQ(device->Send(bytes, 3, 100), 3);
    EXPECT_EQ(pty.ReadFar(3), std::string("\1\2\3"));
    ASSERT_EQ(::write(pty.far, "xy", 2), 2);
    uint8_t got[8] = {};
    EXPECT_EQ(device->Receive(got, 8, 2000), 2);
    EXPECT_EQ(got[1], 'y');
}

TEST_F(ActivitySerialOnLinux, bluetoothTcp_reachesTheLoopbackPort_andSeesThePeerGo)
{
    uint16_t port = 0;
    const int listener = LoopbackListener::Open(port);
    ASSERT_GE(listener, 0);
    LinuxActivitySerial::SetBluetoothTarget("tcp:" + std::to_string(port));
    std::unique_ptr<SerialLinkDevice> device = m_activity.BtConnectDevice("peer", "");
    ASSERT_TRUE(device && device->IsOpen());
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    const uint8_t bytes[] = { 9, 8 };
    EXPECT_EQ(device->Send(bytes, 2, 100), 2);
    char got[4] = {};
    EXPECT_EQ(::recv(peer, got, 2, MSG_WAITALL), 2);
    ASSERT_EQ(::send(peer, "ab", 2, 0), 2);
    ::close(peer);
    // The peer's last bytes are still read; then the device counts as closed.
    uint8_t in[4] = {};
    EXPECT_EQ(device->Receive(in, 4, 2000), 2);
    EXPECT_EQ(device->Receive(in, 4, 2000), 0);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_LT(device->Send(bytes, 2, 100), 1);
    ::close(listener);
}

// Texts that name no loopback port connect nothing.
class BluetoothTargetText : public ActivitySerialOnLinux,
                            public testing::WithParamInterface<const char*>
{
};

TEST_P(BluetoothTargetText, connectsNothing)
{
    LinuxActivitySerial::SetBluetoothTarget(GetParam());
    EXPECT_EQ(m_activity.BtConnectDevice("peer", ""), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Refused, BluetoothTargetText,
    testing::Values("tcp:", "tcp:0", "tcp:65536", "tcp:-5", "tcp:+5", "tcp:12a", "tcp:123456",
        "/nonexistent/rfcomm0"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name;
        for (const char c : std::string(info.param))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(info.index);
    });

} // namespace
