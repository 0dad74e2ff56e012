// The Android serial link against an activity double: the calls it makes, the edge cases of its
// exchanges, and its two threads. A reconnect that is held open, or a close that is held, never
// holds the model thread: its exchanges answer at once while the GUI thread waits.
#include "SerialLinkTestSupport.h"
#include "app/devices/serial/SimAndroidSerial.h"

#include <atomic>
#include <future>
#include <thread>

using namespace SerialLinkTest;

namespace {

class SerialLinkDouble : public testing::Test
{
protected:
    SerialLinkDouble()
    {
        CoreTest::MainWindow();
        TakeMessages();
    }

    int Send(int length)
    {
        Bytes bytes(size_t(std::max(length, 0)), 1);
        return m_link.SendRecv(bytes.data(), length, true);
    }

    FakeActivity m_activity;
    SimAndroidSerial m_link { m_activity };
};

TEST_F(SerialLinkDouble, usbOpen_selectsTheDeviceByItsIdsAndPassesBaudModeAndControl)
{
    m_activity.usbDevices = { { 0x1a86, 0x7523 } };
    m_link.InitializeUsb(0, 9600, 2, 0, 60, 64);
    EXPECT_EQ(m_activity.Calls(), std::vector<std::string> { "usb open 6790 29987 9600 2 0" });
    EXPECT_EQ(TakeMessages(),
        QStringList { "1 USB device connected. Device details VID:1a86, PID:7523" });
}

TEST_F(SerialLinkDouble, usbDeviceWithoutIds_failsBeforeAnyOpen)
{
    m_activity.usbDevices = { { 0, 0x7523 } };
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    EXPECT_TRUE(m_activity.Calls().empty());
    EXPECT_EQ(TakeMessages(),
        QStringList { "3 USB device connection failed. Check connection hardware and try again." });
    EXPECT_EQ(Send(4), -1);
}

TEST_F(SerialLinkDouble, deviceThatDoesNotReportOpen_isAConnectionError)
{
    m_activity.NextState()->open = false;
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    EXPECT_EQ(TakeMessages(),
        QStringList { "3 USB device connection error. Device details VID:1234, PID:5678" });
    EXPECT_EQ(Send(4), -1);
}

TEST_F(SerialLinkDouble, sendsAreCutToTheCapacityAndBoundedInTime)
{
    const auto device = m_activity.NextState();
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    EXPECT_EQ(Send(100), 60);
    EXPECT_EQ(Send(5), 5);
    EXPECT_EQ(Send(0), -1);
    EXPECT_EQ(m_link.SendRecv(nullptr, -3, true), -1);
    std::lock_guard<std::mutex> lock(device->mutex);
    EXPECT_EQ(device->sendLengths, (std::vector<int> { 60, 5 }));
    EXPECT_EQ(device->sendTimeouts,
        (std::vector<int> { SimAndroidSerial::kSendTimeoutMs, SimAndroidSerial::kSendTimeoutMs }));
}

// Receives hand the device min(capacity, buffer); an empty USB receive raises DTR, a Bluetooth
// one does not.
TEST_F(SerialLinkDouble, receivesTakeAtMostTheSmallerSize_andAnEmptyUsbReceiveRaisesDtr)
{
    const auto device = m_activity.NextState();
    device->queued = Counting(20);
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    Bytes buffer(10);
    EXPECT_EQ(m_link.SendRecv(buffer.data(), 10, false), 10);
    EXPECT_EQ(buffer, Counting(10));
    EXPECT_EQ(m_link.SendRecv(buffer.data(), 10, false), 10);
    EXPECT_EQ(m_link.SendRecv(buffer.data(), 10, false), 0);
    std::lock_guard<std::mutex> lock(device->mutex);
    EXPECT_EQ(device->receiveCapacities, (std::vector<int> { 10, 10, 10 }));
    EXPECT_EQ(device->dtr, std::vector<bool> { true });
}

TEST_F(SerialLinkDouble, bluetoothReceive_neverTouchesDtr_andTheNameGoesAsLatin1)
{
    const auto device = m_activity.NextState();
    m_link.InitializeBt(QString("Sp\u00e4t\u20ac"), "id", 60, 8);
    EXPECT_EQ(m_activity.Calls(),
        std::vector<std::string> { std::string("bt connect Sp\xe4t") + '\0' + " id" });
    Bytes buffer(32);
    EXPECT_EQ(m_link.SendRecv(buffer.data(), 32, false), 0);
    std::lock_guard<std::mutex> lock(device->mutex);
    EXPECT_EQ(device->receiveCapacities, std::vector<int> { 8 });
    EXPECT_TRUE(device->dtr.empty());
}

// Five failed sends leave an open link alone; a sixth makes the next timer step close it and
// open it again, and the count starts afresh.
struct FailedSendsCase
{
    const char* name;
    int failedSends;
    bool reopens;
};

class SerialLinkFailedSends : public SerialLinkDouble,
                              public testing::WithParamInterface<FailedSendsCase>
{
};

TEST_P(SerialLinkFailedSends, nextTimerStep)
{
    const auto first = m_activity.NextState();
    first->sendResult = 0;
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    for (int i = 0; i < GetParam().failedSends; ++i)
        EXPECT_EQ(Send(8), 0);
    EXPECT_EQ(m_link.FailedSends(), GetParam().failedSends);
    m_link.EnsureConnected();
    EXPECT_EQ(m_activity.Calls().size(), GetParam().reopens ? 2u : 1u);
    EXPECT_EQ(m_link.FailedSends(), GetParam().reopens ? 0 : GetParam().failedSends);
    std::lock_guard<std::mutex> lock(first->mutex);
    EXPECT_EQ(first->closes, GetParam().reopens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, SerialLinkFailedSends,
    testing::Values(FailedSendsCase { "fiveLeaveItOpen", 5, false },
        FailedSendsCase { "sixReopenIt", 6, true }),
    [](const testing::TestParamInfo<FailedSendsCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(SerialLinkDouble, aSuccessfulSendClearsTheCount)
{
    const auto device = m_activity.NextState();
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    device->sendResult = 0;
    Send(8);
    Send(8);
    EXPECT_EQ(m_link.FailedSends(), 2);
    device->sendResult = -1;
    Send(8);
    EXPECT_EQ(m_link.FailedSends(), 0);
}

TEST_F(SerialLinkDouble, closedDevice_isOpenedAgainAtTheNextStep)
{
    const auto first = m_activity.NextState();
    m_link.InitializeBt("HC-05", "", 60, 64);
    {
        std::lock_guard<std::mutex> lock(first->mutex);
        first->open = false; // the peer went away
    }
    m_link.EnsureConnected();
    EXPECT_EQ(m_activity.Calls(),
        (std::vector<std::string> { "bt connect HC-05 ", "bt connect HC-05 " }));
    EXPECT_EQ(Send(3), 3);
    m_link.CloseConnection();
    EXPECT_EQ(Send(3), -1);
    EXPECT_FALSE(m_link.IsPortOpen());
}

// The model's exchange on its own thread while the GUI thread's reconnect is held inside the
// activity's open: the exchange answers -1 (not open) at once, well before the open is let go.
TEST_F(SerialLinkDouble, heldReconnect_neverHoldsTheModelThread)
{
    const auto first = m_activity.NextState();
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    EXPECT_EQ(Send(4), 4);
    {
        std::lock_guard<std::mutex> lock(first->mutex);
        first->open = false;
    }
    Gate open;
    m_activity.HoldOpens(&open);
    std::thread gui([this] { m_link.EnsureConnected(); });
    ASSERT_TRUE(open.WaitForArrival());

    std::future<int> model = std::async(std::launch::async, [this] { return Send(4); });
    const bool answered = model.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    open.Open();
    gui.join();
    ASSERT_TRUE(answered) << "the model's send waited for the reconnect";
    EXPECT_EQ(model.get(), -1);
    EXPECT_EQ(Send(4), 4); // the new device is in
}

// The same for a close that takes its time (a tty draining its output): the old device is closed
// after the link has let go of it.
TEST_F(SerialLinkDouble, heldClose_neverHoldsTheModelThread)
{
    const auto first = m_activity.NextState();
    first->sendResult = 0;
    Gate close;
    first->closeGate = &close;
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    for (int i = 0; i <= SimAndroidSerial::kMaxFailedSends; ++i)
        Send(4);
    std::thread gui([this] { m_link.EnsureConnected(); });
    ASSERT_TRUE(close.WaitForArrival());

    std::future<int> model = std::async(std::launch::async, [this] { return Send(4); });
    const bool answered = model.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    close.Open();
    gui.join();
    ASSERT_TRUE(answered) << "the model's send waited for the close";
    EXPECT_EQ(model.get(), -1);
    EXPECT_EQ(Send(4), 4);
}

// Both threads at once for a while: the model exchanges on every step while the GUI thread's
// timer steps find the device closed now and then and swap in a new one. Every exchange answers
// a count or -1; ThreadSanitizer watches the device, the flags and the counts.
TEST_F(SerialLinkDouble, modelExchangesDuringReconnects_stayConsistent)
{
    m_link.InitializeUsb(0, 9600, 0, 0, 60, 64);
    std::atomic<bool> stop { false };
    std::atomic<int> sent { 0 };
    std::thread model([&] {
        Bytes buffer(16, 3);
        while (!stop.load()) {
            const int n = m_link.SendRecv(buffer.data(), 16, true);
            if (n == 16)
                ++sent;
            else if (n != -1)
                ADD_FAILURE() << "send answered " << n;
            m_link.SendRecv(buffer.data(), 16, false);
        }
    });
    for (int step = 0; step < 300; ++step) {
        m_link.CloseConnection(); // the next step opens it again
        m_link.EnsureConnected();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stop.store(true);
    model.join();
    EXPECT_GT(sent.load(), 0);
    EXPECT_EQ(m_activity.Calls().size(), 301u);
}

} // namespace
