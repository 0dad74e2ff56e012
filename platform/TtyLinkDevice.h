#pragma once

#include "platform/LinuxSerialDevice.h"
#include "platform/SerialLinkDevice.h"

#include <string>

// A serial link's device on a tty of its own: a LinuxSerialDevice made for this link alone
// (a USB adapter by its ids, or a configured path), raw 8N1.
//
// Threads: as SerialLinkDevice; the tty device locks each call besides.
class TtyLinkDevice : public SerialLinkDevice
{
public:
    // Opens the USB serial device with these ids (see LinuxSerialDevice::Open).
    bool OpenUsb(int vendorId, int productId, int baud, int lineConfiguration, int controlCode);
    // Opens the tty at the path.
    bool OpenPath(const std::string& path, int baud);

    bool IsOpen() override { return m_device.IsOpen(); }
    int Send(const uint8_t* data, int length, int timeoutMs) override
    {
        return m_device.Send(data, length, timeoutMs);
    }
    int Receive(uint8_t* buffer, int capacity, int waitMs) override
    {
        return m_device.Receive(buffer, capacity, waitMs);
    }
    // The line is set only when it changes: an empty receive on every model step asks for DTR
    // again, and on a USB adapter each change is a control transfer.
    void SetDtr(bool on) override;
    void Close() override;

private:
    LinuxSerialDevice m_device;
    bool m_dtrKnown = false; // false until set since the last open
    bool m_dtrOn = false;
};
