#pragma once

// Shared pieces of the serial-link tests: pseudo-terminal pairs whose slave side the Linux
// activity opens (the test plays the far end on the master side), the messages a link reported,
// and an activity double whose opens and closes a test can hold.
#include "CoreTestSupport.h"
#include "app/core/DataSingleton.h"
#include "platform/ActivitySerial.h"
#include "platform/LinuxActivitySerial.h"
#include "platform/LinuxSerialDevice.h"

#include <QStringList>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace SerialLinkTest {

using Bytes = std::vector<uint8_t>;

inline Bytes Counting(size_t n, uint8_t first = 0)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

// A raw pseudo-terminal pair: the link opens `path` (the slave), the test reads and writes `far`.
class Pty
{
public:
    Pty()
    {
        char name[256] = {};
        if (::openpty(&m_far, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios raw {};
        ::tcgetattr(m_far, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_far, TCSANOW, &raw);
        ::tcgetattr(m_slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
        path = name;
    }
    ~Pty()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_far >= 0)
            ::close(m_far);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    void Write(const Bytes& bytes) const
    {
        ASSERT_EQ(::write(m_far, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::tcdrain(m_far);
    }

    // What the far end received: waits for `expected` bytes, or until nothing came for waitMs.
    Bytes Read(size_t expected, int waitMs = 2000) const
    {
        Bytes got;
        while (got.size() < expected) {
            pollfd p { m_far, POLLIN, 0 };
            if (::poll(&p, 1, waitMs) <= 0)
                break;
            uint8_t chunk[4096];
            const ssize_t n = ::read(m_far, chunk, sizeof chunk);
            if (n <= 0)
                break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    // Everything waiting at the far end now.
    Bytes Drain() const
    {
        Bytes got;
        for (;;) {
            pollfd p { m_far, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                return got;
            uint8_t chunk[4096];
            const ssize_t n = ::read(m_far, chunk, sizeof chunk);
            if (n <= 0)
                return got;
            got.insert(got.end(), chunk, chunk + n);
        }
    }

    std::string path;

private:
    int m_far = -1;
    int m_slave = -1; // kept open, so the pair lives while the link opens and closes its side
};

// Tests set which paths count as USB serial devices and which one is the Bluetooth device; the
// environment's settings come back afterwards.
class SettingsGuard
{
public:
    ~SettingsGuard()
    {
        LinuxSerialDevice::SetDevicePatterns("");
        LinuxActivitySerial::SetBluetoothTarget("");
    }
    void UsbDevices(const std::string& patterns) { LinuxSerialDevice::SetDevicePatterns(patterns); }
    void Bluetooth(const std::string& target) { LinuxActivitySerial::SetBluetoothTarget(target); }
};

// The texts that reached the message queue since the last call, at the levels given.
inline QStringList TakeMessages()
{
    QStringList texts;
    const QVector<LogMessage> taken = DataSingleton::Inst()->Messages().TakeAll();
    for (const LogMessage& message : taken)
        texts << QString("%1 %2").arg(message.level).arg(message.text);
    return texts;
}

// A gate that holds the threads reaching Pass until Open is called.
class Gate
{
public:
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Waits until a thread is held at the gate.
    bool WaitForArrival(int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(
            lock, std::chrono::milliseconds(timeoutMs), [this] { return m_waiting > 0; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

// What one device of the double does and saw; shared by the test and the device (the link's
// lock orders the device's calls, this lock the test's look at them).
struct FakeDeviceState
{
    std::mutex mutex;
    bool open = true;
    int sendResult = -1; // -1: all bytes
    std::vector<int> sendLengths;
    std::vector<int> sendTimeouts;
    std::vector<int> receiveCapacities;
    Bytes queued;
    std::vector<bool> dtr;
    int closes = 0;
    Gate* closeGate = nullptr;
};

class FakeDevice : public SerialLinkDevice
{
public:
    explicit FakeDevice(std::shared_ptr<FakeDeviceState> state)
        : m_state(std::move(state))
    {
    }
    bool IsOpen() override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->open;
    }
    int Send(const uint8_t*, int length, int timeoutMs) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->sendLengths.push_back(length);
        m_state->sendTimeouts.push_back(timeoutMs);
        return m_state->sendResult < 0 ? length : m_state->sendResult;
    }
    int Receive(uint8_t* buffer, int capacity, int) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->receiveCapacities.push_back(capacity);
        const int n = std::min<int>(capacity, int(m_state->queued.size()));
        std::copy(m_state->queued.begin(), m_state->queued.begin() + n, buffer);
        m_state->queued.erase(m_state->queued.begin(), m_state->queued.begin() + n);
        return n;
    }
    void SetDtr(bool on) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->dtr.push_back(on);
    }
    void Close() override
    {
        Gate* gate = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            ++m_state->closes;
            m_state->open = false;
            gate = m_state->closeGate;
        }
        if (gate)
            gate->Pass();
    }

private:
    std::shared_ptr<FakeDeviceState> m_state;
};

// An activity with a list of USB devices (vendor, product) and one Bluetooth device; it logs
// what it was asked ("usb open 4660 22136 9600 2 0", "bt connect HC-05 1234") and hands out
// devices that share `state`. An open can be held at a gate.
class FakeActivity : public ActivitySerial
{
public:
    struct Ids
    {
        int vendor;
        int product;
    };

    int UsbGetDeviceCount() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(usbDevices.size());
    }
    int UsbGetDeviceId(int index, bool product) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (index < 0 || index >= int(usbDevices.size()))
            return 0;
        return product ? usbDevices[size_t(index)].product : usbDevices[size_t(index)].vendor;
    }
    std::unique_ptr<SerialLinkDevice> UsbOpenDevice(
        int vendor, int product, int baud, int mode, int control) override
    {
        Log("usb open " + std::to_string(vendor) + " " + std::to_string(product) + " "
            + std::to_string(baud) + " " + std::to_string(mode) + " " + std::to_string(control));
        return Make();
    }
    std::unique_ptr<SerialLinkDevice> BtConnectDevice(
        const std::string& name, const std::string& second) override
    {
        Log("bt connect " + name + " " + second);
        return Make();
    }

    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // The state the next device gets (a fresh one after each open unless the test keeps it).
    std::shared_ptr<FakeDeviceState> NextState()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_next;
    }
    void HoldOpens(Gate* gate)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_openGate = gate;
    }
    void RefuseOpens(bool refuse)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refuse = refuse;
    }

    std::vector<Ids> usbDevices { { 0x1234, 0x5678 } };

private:
    void Log(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }
    std::unique_ptr<SerialLinkDevice> Make()
    {
        Gate* gate = nullptr;
        std::shared_ptr<FakeDeviceState> state;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            gate = m_openGate;
            state = m_next;
            m_next = std::make_shared<FakeDeviceState>();
            if (m_refuse)
                return nullptr;
        }
        if (gate)
            gate->Pass();
        return std::make_unique<FakeDevice>(state);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::shared_ptr<FakeDeviceState> m_next = std::make_shared<FakeDeviceState>();
    Gate* m_openGate = nullptr;
    bool m_refuse = false;
};

} // namespace SerialLinkTest
