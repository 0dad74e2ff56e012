#pragma once

#include <cstdint>

// The USB serial device the I/O runtime talks to. One device is selected at a time (by its
// product and vendor id) and opened; every port object of the process shares it. The Linux
// implementation drives a tty through termios; tests install a double.
//
// Threads: the caller serialises calls (one port object at a time uses the device).
class SerialDevice
{
public:
    virtual ~SerialDevice() = default;

    virtual int DeviceCount() = 0;
    // Product id (vendor false) or vendor id (vendor true) of the device at index; 0 = none.
    virtual int DeviceId(int index, bool vendor) = 0;
    virtual void SelectDevice(int productId, int vendorId) = 0;
    // Opens the selected device: > 0 on success.
    virtual int Open(int baud, int lineConfiguration, int controlCode) = 0;
    virtual bool IsOpen() = 0;
    // The bytes written (fewer on a time-out), -1 on an error.
    virtual int Send(const uint8_t* data, int length, int timeoutMs) = 0;
    // Waits at most waitMs for bytes; the number placed at the start of buffer (0 = none).
    virtual int Receive(uint8_t* buffer, int capacity, int waitMs) = 0;
    virtual void SetDtr(bool on) = 0;
    virtual void Close() = 0;

    // The device of the process: the Linux one unless a test installed another.
    static SerialDevice& Instance();
    // Installs a device (not owned) in place of the Linux one; null restores it.
    static void Install(SerialDevice* device);
};
