#include "app/devices/serial/SimAndroidSerial.h"

#include "app/core/DataSingleton.h"
#include "platform/ActivitySerial.h"
#include "platform/SerialLinkDevice.h"

#include <algorithm>

namespace {

// A model receive takes what is waiting and does not wait for more.
constexpr int kReceiveWaitMs = 0;

// Texts reach the activity as Latin-1 bytes; a character above U+00FF becomes 0.
std::string Latin1Bytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (const QChar c : text)
        bytes.push_back(c.unicode() > 0xFF ? '\0' : char(c.unicode()));
    return bytes;
}

// The count of bytes for one exchange: the model's length, at most the link's capacity.
int Bounded(int length, uint32_t capacity)
{
    return int(std::min<int64_t>(length, int64_t(capacity)));
}

// Closes a device after its link has let go of it.
void CloseAside(std::unique_ptr<SerialLinkDevice> device)
{
    if (device)
        device->Close();
}

} // namespace

SimAndroidSerial::SimAndroidSerial()
    : SimAndroidSerial(ActivitySerial::Instance())
{
}

SimAndroidSerial::SimAndroidSerial(ActivitySerial& activity)
    : m_activity(activity)
{
}

SimAndroidSerial::~SimAndroidSerial()
{
    CloseConnection();
}

void SimAndroidSerial::InitializeUsb(
    int deviceIndex, int baud, int mode, int control, int sendCapacity, int receiveCapacity)
{
    {
        std::lock_guard<std::mutex> lock(m_guard);
        m_usbDeviceIndex = deviceIndex;
        m_usbBaud = baud;
        m_usbMode = mode;
        m_usbControl = control;
        StartLink(false, sendCapacity, receiveCapacity);
    }
    ReconnectUsb();
}

void SimAndroidSerial::InitializeBt(
    const QString& name, const QString& second, int sendCapacity, int receiveCapacity)
{
    {
        std::lock_guard<std::mutex> lock(m_guard);
        m_btName = name;
        m_btSecond = second;
        StartLink(true, sendCapacity, receiveCapacity);
    }
    ReconnectBt();
}

void SimAndroidSerial::StartLink(bool bluetooth, int sendCapacity, int receiveCapacity)
{
    m_sendCapacity = uint32_t(sendCapacity);
    m_receiveCapacity = uint32_t(receiveCapacity);
    m_bluetooth = bluetooth;
    m_open = false;
    m_failedSends = 0;
}

void SimAndroidSerial::ReconnectUsb()
{
    SwapIn(OpenUsb());
}

void SimAndroidSerial::ReconnectBt()
{
    SwapIn(OpenBt());
}

std::unique_ptr<SerialLinkDevice> SimAndroidSerial::OpenUsb()
{
    const int count = m_activity.UsbGetDeviceCount();
    if (count < 1) {
        Report(3, "No USB devices detected. Check connection hardware and try again.");
        return nullptr;
    }
    int index = m_usbDeviceIndex;
    if (index >= count) {
        Report(3, "USB device index entered by user is invalid. Defaulting to 0 and continuing.");
        index = 0;
    }
    const int vendor = m_activity.UsbGetDeviceId(index, false);
    const int product = m_activity.UsbGetDeviceId(index, true);
    if (vendor < 1 || product < 1) {
        Report(3, "USB device connection failed. Check connection hardware and try again.");
        return nullptr;
    }
    std::unique_ptr<SerialLinkDevice> device
        = m_activity.UsbOpenDevice(vendor, product, m_usbBaud, m_usbMode, m_usbControl);
    const QString details
        = QString("VID:%1, PID:%2").arg(QString::number(vendor, 16), QString::number(product, 16));
    if (device && device->IsOpen())
        Report(1, "USB device connected. Device details " + details);
    else
        Report(3, "USB device connection error. Device details " + details);
    return device;
}

std::unique_ptr<SerialLinkDevice> SimAndroidSerial::OpenBt()
{
    std::unique_ptr<SerialLinkDevice> device
        = m_activity.BtConnectDevice(Latin1Bytes(m_btName), Latin1Bytes(m_btSecond));
    if (device && device->IsOpen())
        Report(1, "Bluetooth device " + m_btName + " connected.");
    else
        Report(3,
            "Bluetooth device " + m_btName
                + " connection failed. Check connection hardware and try again.");
    return device;
}

void SimAndroidSerial::SwapIn(std::unique_ptr<SerialLinkDevice> device)
{
    const bool open = device && device->IsOpen();
    {
        std::lock_guard<std::mutex> lock(m_guard);
        m_device.swap(device);
        m_open = open;
    }
    CloseAside(std::move(device));
}

void SimAndroidSerial::EnsureConnected()
{
    std::unique_ptr<SerialLinkDevice> old;
    {
        std::lock_guard<std::mutex> lock(m_guard);
        if (m_failedSends <= kMaxFailedSends) {
            m_open = m_device && m_device->IsOpen();
            if (m_open)
                return;
        }
        // Closed, or too many failed sends in a row: the device goes out of use now, so the
        // model's exchanges answer -1 until the new one is in.
        old = std::move(m_device);
        m_open = false;
    }
    CloseAside(std::move(old));
    if (m_bluetooth)
        ReconnectBt();
    else
        ReconnectUsb();
    std::lock_guard<std::mutex> lock(m_guard);
    m_failedSends = 0;
}

int SimAndroidSerial::SendRecv(unsigned char* buffer, int length, bool send)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (length < 1 || !m_open)
        return -1;
    return send ? SendLocked(buffer, length) : ReceiveLocked(buffer, length);
}

int SimAndroidSerial::Send(const unsigned char* buffer, int length)
{
    std::lock_guard<std::mutex> lock(m_guard);
    return SendLocked(buffer, length);
}

int SimAndroidSerial::Receive(unsigned char* buffer, int length)
{
    std::lock_guard<std::mutex> lock(m_guard);
    return ReceiveLocked(buffer, length);
}

int SimAndroidSerial::SendLocked(const unsigned char* buffer, int length)
{
    const int n = Bounded(length, m_sendCapacity);
    int result = -1;
    if (m_device && buffer)
        result = n > 0 ? m_device->Send(buffer, n, kSendTimeoutMs) : 0;
    if (result < 1)
        ++m_failedSends;
    else
        m_failedSends = 0;
    return result;
}

int SimAndroidSerial::ReceiveLocked(unsigned char* buffer, int length)
{
    if (length < 1)
        return 0;
    const int n = Bounded(length, m_receiveCapacity);
    if (!m_device || !buffer)
        return -1;
    const int result = n > 0 ? m_device->Receive(buffer, n, kReceiveWaitMs) : 0;
    if (result > 0)
        return std::min(result, n);
    if (!m_bluetooth)
        m_device->SetDtr(true);
    return result;
}

bool SimAndroidSerial::IsPortOpen()
{
    std::lock_guard<std::mutex> lock(m_guard);
    m_open = m_device && m_device->IsOpen();
    return m_open;
}

void SimAndroidSerial::CloseConnection()
{
    std::unique_ptr<SerialLinkDevice> old;
    {
        std::lock_guard<std::mutex> lock(m_guard);
        old = std::move(m_device);
        m_open = false;
    }
    CloseAside(std::move(old));
}

void SimAndroidSerial::SetDTR(bool on)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_device)
        m_device->SetDtr(on);
}

int SimAndroidSerial::FailedSends() const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return m_failedSends;
}

void SimAndroidSerial::Report(int level, const QString& text)
{
    if (text == m_lastReport)
        return;
    m_lastReport = text;
    if (DataSingleton* instance = DataSingleton::Inst())
        instance->AddToMsgWnd(level, text, 0, 1);
    else
        DataSingleton::PostMessage(level, text);
}
