#pragma once

#include "platform/SerialDevice.h"

#include <mutex>
#include <string>
#include <vector>

// A USB serial device through termios. Which device paths count as USB serial ports is the
// setting QORV_SERIAL_DEVICES (glob patterns separated by ':'), by default
// "/dev/ttyUSB*:/dev/ttyACM*". Ids come from sysfs; a device without USB ids (a built-in UART,
// a pseudo-terminal) gets vendor id 0xFFFF and product id 1 + its index in the list.
//
// Threads: every port object of the process shares the one device (SerialDevice::Instance), and
// two board port nodes on one serial port (or a board port and model code) run on different
// threads, so each call holds the device's lock; a write goes out whole before another caller's
// bytes. The Android serial link makes an object of its own per connection (TtyLinkDevice).
class LinuxSerialDevice : public SerialDevice
{
public:
    ~LinuxSerialDevice() override;

    int DeviceCount() override;
    int DeviceId(int index, bool vendor) override;
    void SelectDevice(int productId, int vendorId) override;
    // Selects the tty at the path, whether or not the patterns list it (a link's configured
    // device).
    void SelectPath(const std::string& path);
    int Open(int baud, int lineConfiguration, int controlCode) override;
    bool IsOpen() override;
    int Send(const uint8_t* data, int length, int timeoutMs) override;
    int Receive(uint8_t* buffer, int capacity, int waitMs) override;
    void SetDtr(bool on) override;
    void Close() override;

    // The patterns in force: the one set here, else the environment's, else the default.
    static std::string DevicePatterns();
    // Overrides the environment (an empty text restores it).
    static void SetDevicePatterns(const std::string& patterns);

private:
    struct Entry
    {
        std::string path;
        int productId = 0;
        int vendorId = 0;
    };
    std::vector<Entry> Scan() const;
    void CloseLocked();

    std::mutex m_guard;
    std::string m_selectedPath;
    int m_fd = -1;
};
