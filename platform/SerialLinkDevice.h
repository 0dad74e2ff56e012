#pragma once

#include <cstdint>

// One serial link's open device as the activity drives it: a USB serial adapter or a Bluetooth
// serial device. ActivitySerial makes one per connection; closing it ends that connection only.
//
// Threads: not locked; its owner serialises every call (the Android serial link holds its own
// mutex around them), and a device taken out of use is closed by one thread alone.
class SerialLinkDevice
{
public:
    virtual ~SerialLinkDevice() = default;

    // True while the device is open (false once the far end has gone).
    virtual bool IsOpen() = 0;
    // Writes the bytes, waiting at most timeoutMs for room; the count written (fewer on a
    // time-out), below 1 on a failure.
    virtual int Send(const uint8_t* data, int length, int timeoutMs) = 0;
    // Waits at most waitMs for bytes; the number placed at the start of buffer (0 = none).
    virtual int Receive(uint8_t* buffer, int capacity, int waitMs) = 0;
    // Sets or clears the DTR line where the device has one.
    virtual void SetDtr(bool on) = 0;
    virtual void Close() = 0;
};
