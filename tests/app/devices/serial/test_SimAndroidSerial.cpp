// The Android serial link over the Linux activity: pseudo-terminal pairs stand in for USB
// adapters and a Bluetooth tty, a loopback listener for a Bluetooth peer over TCP. The test
// plays the GUI thread's timer steps and the model's exchanges in turn.
#include "LoopbackListener.h"
#include "SerialLinkTestSupport.h"
#include "app/devices/serial/SimAndroidSerial.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sys/socket.h>

using namespace SerialLinkTest;

namespace {

// Counts the opens of the Linux activity underneath.
class CountingActivity : public LinuxActivitySerial
{
public:
    std::unique_ptr<SerialLinkDevice> UsbOpenDevice(
        int vendorId, int productId, int baud, int mode, int control) override
    {
        ++opens;
        return LinuxActivitySerial::UsbOpenDevice(vendorId, productId, baud, mode, control);
    }
    std::unique_ptr<SerialLinkDevice> BtConnectDevice(
        const std::string& name, const std::string& second) override
    {
        ++opens;
        return LinuxActivitySerial::BtConnectDevice(name, second);
    }
    int opens = 0;
};

// The next connection on the listener, -1 when none comes within the wait.
int AcceptWithin(int listener, int waitMs = 5000)
{
    pollfd p { listener, POLLIN, 0 };
    return ::poll(&p, 1, waitMs) > 0 ? ::accept(listener, nullptr, nullptr) : -1;
}

// What the peer received: `expected` bytes, or fewer when nothing more came within the wait.
Bytes PeerRead(int peer, size_t expected, int waitMs = 2000)
{
    Bytes got;
    while (got.size() < expected) {
        pollfd p { peer, POLLIN, 0 };
        uint8_t chunk[256];
        if (::poll(&p, 1, waitMs) <= 0)
            break;
        const ssize_t n = ::recv(peer, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

class SerialLinkOverPty : public testing::Test
{
protected:
    SerialLinkOverPty()
    {
        CoreTest::MainWindow();
        TakeMessages();
    }

    int Send(SimAndroidSerial& link, Bytes bytes)
    {
        return link.SendRecv(bytes.data(), int(bytes.size()), true);
    }

    // What one model receive with a buffer of `length` bytes took.
    Bytes Receive(SimAndroidSerial& link, int length)
    {
        Bytes buffer(size_t(length), 0xEE);
        const int n = link.SendRecv(buffer.data(), length, false);
        buffer.resize(size_t(std::max(n, 0)));
        return buffer;
    }

    // Receives until `expected` bytes came (the far end's bytes may take a moment to arrive).
    Bytes ReceiveAll(SimAndroidSerial& link, size_t expected, int length)
    {
        Bytes got;
        for (int attempt = 0; attempt < 2000 && got.size() < expected; ++attempt) {
            const Bytes chunk = Receive(link, length);
            got.insert(got.end(), chunk.begin(), chunk.end());
            if (chunk.empty())
                ::usleep(1000);
        }
        return got;
    }

    SettingsGuard m_settings;
    CountingActivity m_activity;
};

TEST_F(SerialLinkOverPty, usbLink_sendsAndReceivesInChunksOfItsCapacities)
{
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    m_settings.UsbDevices(pty.path);
    SimAndroidSerial link(m_activity);
    link.InitializeUsb(0, 115200, 0, 0, 60, 64);
    // A pseudo-terminal has no USB ids: vendor 0xffff and product 1 + its index.
    EXPECT_EQ(
        TakeMessages(), QStringList { "1 USB device connected. Device details VID:ffff, PID:1" });

    const Bytes hundred = Counting(100);
    EXPECT_EQ(Send(link, hundred), 60);
    EXPECT_EQ(pty.Read(60), Bytes(hundred.begin(), hundred.begin() + 60));
    EXPECT_EQ(Send(link, Counting(5, 7)), 5);
    EXPECT_EQ(pty.Read(5), Counting(5, 7));

    // A model buffer of 10 takes at most 10 of the 30 waiting bytes, the rest stays for later.
    pty.Write(Counting(30, 100));
    const Bytes first = ReceiveAll(link, 1, 10);
    ASSERT_FALSE(first.empty());
    EXPECT_LE(first.size(), 10u);
    const Bytes rest = ReceiveAll(link, 30 - first.size(), 10);
    Bytes all = first;
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_EQ(all, Counting(30, 100));
    // Nothing waiting: 0, and the link stays open.
    EXPECT_EQ(link.SendRecv(Counting(4).data(), 4, false), 0);
    EXPECT_EQ(link.SendRecv(nullptr, 0, false), -1); // a length below 1
}

TEST_F(SerialLinkOverPty, usbLink_receiveCapacityBelowTheModelsBuffer_takesOnlyTheCapacity)
{
    Pty pty;
    m_settings.UsbDevices(pty.path);
    SimAndroidSerial link(m_activity);
    link.InitializeUsb(0, 9600, 0, 0, 16, 8);
    pty.Write(Counting(20, 1));
    const Bytes first = ReceiveAll(link, 8, 64);
    EXPECT_EQ(first, Counting(8, 1));
}

TEST_F(SerialLinkOverPty, deviceIndexPastTheList_isReportedAndDeviceZeroOpens)
{
    Pty zero;
    Pty one;
    m_settings.UsbDevices(zero.path + ":" + one.path);
    SimAndroidSerial link(m_activity);
    link.InitializeUsb(3, 115200, 0, 0, 32, 32);
    EXPECT_EQ(TakeMessages(),
        QStringList({ "3 USB device index entered by user is invalid. Defaulting to 0 and "
                      "continuing.",
            "1 USB device connected. Device details VID:ffff, PID:1" }));
    EXPECT_EQ(Send(link, Counting(3)), 3);
    EXPECT_EQ(zero.Read(3), Counting(3));
    EXPECT_TRUE(one.Drain().empty());
}

TEST_F(SerialLinkOverPty, secondDeviceByItsIndex)
{
    Pty zero;
    Pty one;
    m_settings.UsbDevices(zero.path + ":" + one.path);
    SimAndroidSerial link(m_activity);
    link.InitializeUsb(1, 115200, 0, 0, 32, 32);
    EXPECT_EQ(
        TakeMessages(), QStringList { "1 USB device connected. Device details VID:ffff, PID:2" });
    EXPECT_EQ(Send(link, Counting(3)), 3);
    EXPECT_EQ(one.Read(3), Counting(3));
}

// While no adapter is attached every timer step tries again and fails alike: the message window
// says so once, even with a failing Bluetooth link's message between the tries. The adapter that
// appears is opened at the next step.
TEST_F(SerialLinkOverPty, noUsbDevice_isReportedOnceWhileAbsent_andOpensOnceAttached)
{
    QTemporaryDir dir;
    const QString adapter = dir.filePath("qorv-usb0");
    m_settings.UsbDevices(dir.filePath("qorv-usb*").toStdString());
    SimAndroidSerial usb(m_activity);
    SimAndroidSerial bluetooth(m_activity);
    usb.InitializeUsb(0, 115200, 0, 0, 32, 32);
    bluetooth.InitializeBt("HC-05", "", 32, 32);
    for (int tick = 0; tick < 4; ++tick) {
        bluetooth.EnsureConnected();
        usb.EnsureConnected();
        EXPECT_EQ(Send(usb, Counting(2)), -1);
        EXPECT_EQ(Send(bluetooth, Counting(2)), -1);
    }
    EXPECT_EQ(TakeMessages(),
        QStringList({ "3 No USB devices detected. Check connection hardware and try again.",
            "3 Bluetooth device HC-05 connection failed. Check connection hardware and try "
            "again." }));

    Pty pty;
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.path), adapter));
    usb.EnsureConnected();
    EXPECT_EQ(
        TakeMessages(), QStringList { "1 USB device connected. Device details VID:ffff, PID:1" });
    EXPECT_EQ(Send(usb, Counting(4)), 4);
    EXPECT_EQ(pty.Read(4), Counting(4));
}

// A far end that takes nothing: each send gives up after its short time-out and counts as
// failed; after more than five in a row the next timer step opens the device anew, even though
// it still reports open, and the count starts again.
TEST_F(SerialLinkOverPty, sendsThatKeepFailing_reopenTheDeviceAtTheNextStep)
{
    Pty pty;
    m_settings.UsbDevices(pty.path);
    SimAndroidSerial link(m_activity);
    link.InitializeUsb(0, 115200, 0, 0, 4096, 64);
    const Bytes block = Counting(4096);
    int attempts = 0;
    while (link.FailedSends() <= SimAndroidSerial::kMaxFailedSends && attempts++ < 2000)
        Send(link, block);
    ASSERT_EQ(link.FailedSends(), SimAndroidSerial::kMaxFailedSends + 1);
    EXPECT_TRUE(link.IsPortOpen());
    EXPECT_EQ(m_activity.opens, 1);

    pty.Drain();
    link.EnsureConnected();
    EXPECT_EQ(m_activity.opens, 2);
    EXPECT_EQ(link.FailedSends(), 0);
    pty.Drain();
    EXPECT_EQ(Send(link, Counting(6)), 6);
    EXPECT_EQ(pty.Read(6), Counting(6));
    link.EnsureConnected(); // open and sending: nothing to do
    EXPECT_EQ(m_activity.opens, 2);
}

TEST_F(SerialLinkOverPty, bluetoothOverATty_bytesBothWays)
{
    Pty pty;
    m_settings.Bluetooth(pty.path);
    SimAndroidSerial link(m_activity);
    link.InitializeBt("HC-05", "00:11:22:33:44:55", 50, 50);
    EXPECT_TRUE(link.IsBluetooth());
    EXPECT_EQ(TakeMessages(), QStringList { "1 Bluetooth device HC-05 connected." });
    EXPECT_EQ(Send(link, Counting(70)), 50);
    EXPECT_EQ(pty.Read(50), Counting(50));
    pty.Write(Counting(5, 40));
    EXPECT_EQ(ReceiveAll(link, 5, 16), Counting(5, 40));
}

// A Bluetooth peer over loopback TCP: bytes both ways; when the peer goes, the timer step finds
// the link closed and connects again.
TEST_F(SerialLinkOverPty, bluetoothOverLoopbackTcp_bytesBothWays_andConnectsAgainAfterThePeerGoes)
{
    uint16_t port = 0;
    const int listener = LoopbackListener::Open(port);
    ASSERT_GE(listener, 0);
    m_settings.Bluetooth("tcp:" + std::to_string(port));
    SimAndroidSerial link(m_activity);
    link.InitializeBt("peer", "", 32, 32);
    int peer = AcceptWithin(listener);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(TakeMessages(), QStringList { "1 Bluetooth device peer connected." });

    EXPECT_EQ(Send(link, Counting(40)), 42 - 10); // the capacity
    EXPECT_EQ(PeerRead(peer, 32), Counting(32));
    const Bytes answer = Counting(6, 200);
    ASSERT_EQ(::send(peer, answer.data(), answer.size(), 0), ssize_t(answer.size()));
    EXPECT_EQ(ReceiveAll(link, 6, 16), answer);

    ::close(peer);
    link.EnsureConnected(); // the closed peer is seen; the listener takes the new connection
    peer = AcceptWithin(listener);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(m_activity.opens, 2);
    EXPECT_EQ(Send(link, Counting(3)), 3);
    EXPECT_EQ(PeerRead(peer, 3), Counting(3));
    ::close(peer);
    ::close(listener);
}

TEST_F(SerialLinkOverPty, bluetoothPeerThatIsNotListening_failsAndIsReported)
{
    uint16_t port = 0;
    const int listener = LoopbackListener::Open(port);
    ::close(listener); // nobody listens on the port now
    m_settings.Bluetooth("tcp:" + std::to_string(port));
    SimAndroidSerial link(m_activity);
    link.InitializeBt("peer", "", 32, 32);
    EXPECT_EQ(TakeMessages(),
        QStringList { "3 Bluetooth device peer connection failed. Check connection hardware and "
                      "try again." });
    EXPECT_EQ(Send(link, Counting(3)), -1);
}

} // namespace
