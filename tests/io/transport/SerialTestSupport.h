#pragma once

#include "io/transport/SimSerialComm.h"
#include "platform/LinuxSerialDevice.h"
#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace SerialTest {

using Bytes = std::vector<uint8_t>;

// Opens a raw pseudo-terminal pair and makes its slave the process's only serial device
// ("COM0"); the far end is the master side.
inline bool OpenPortPty(int* far, int* slave)
{
    char name[256] = {};
    if (::openpty(far, slave, name, nullptr, nullptr) != 0)
        return false;
    termios raw {};
    ::tcgetattr(*far, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(*far, TCSANOW, &raw);
    LinuxSerialDevice::SetDevicePatterns(name);
    SimSerialComm::SetOpenRetryDelayMs(1);
    return true;
}

// A pseudo-terminal pair whose slave is the process's only serial device ("COM0"); the test
// plays the far end on the master side.
class PtyFixture : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(OpenPortPty(&m_far, &m_slave)); }

    void TearDown() override
    {
        SimSerialComm::CloseJavaDevice();
        LinuxSerialDevice::SetDevicePatterns("");
        ::close(m_slave);
        ::close(m_far);
    }

    void FarWrite(const Bytes& bytes)
    {
        ASSERT_EQ(::write(m_far, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // What the far end received within the wait.
    Bytes FarRead(size_t expected, int waitMs = 2000)
    {
        Bytes got;
        while (got.size() < expected) {
            pollfd p { m_far, POLLIN, 0 };
            if (::poll(&p, 1, waitMs) <= 0)
                break;
            uint8_t chunk[512];
            const ssize_t n = ::read(m_far, chunk, sizeof chunk);
            if (n <= 0)
                break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    int m_far = -1;
    int m_slave = -1;
};

// Records the calls a port makes; receives what the test queued.
class RecordingDevice : public SerialDevice
{
public:
    int DeviceCount() override { return 1; }
    int DeviceId(int index, bool vendor) override
    {
        return index == 0 ? (vendor ? 0x1234 : 0x5678) : 0;
    }
    void SelectDevice(int, int) override { ++selects; }
    int Open(int, int, int) override
    {
        ++opens;
        open = true;
        return 1;
    }
    bool IsOpen() override { return open; }
    int Send(const uint8_t* data, int length, int) override
    {
        ++sends;
        sent.insert(sent.end(), data, data + length);
        return sendResult < 0 ? length : sendResult;
    }
    int Receive(uint8_t* buffer, int capacity, int) override
    {
        const int n = std::min<int>(capacity, int(queued.size()));
        std::copy(queued.begin(), queued.begin() + n, buffer);
        queued.erase(queued.begin(), queued.begin() + n);
        return n;
    }
    void SetDtr(bool on) override { dtr.push_back(on); }
    void Close() override { open = false; }

    int selects = 0, opens = 0, sends = 0;
    int sendResult = -1;
    bool open = false;
    Bytes sent, queued;
    std::vector<bool> dtr;
};

class DoubleFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        SerialDevice::Install(&device);
        SimSerialComm::SetOpenRetryDelayMs(1);
    }
    void TearDown() override
    {
        SimSerialComm::CloseJavaDevice();
        SerialDevice::Install(nullptr);
    }
    RecordingDevice device;
};

} // namespace SerialTest
