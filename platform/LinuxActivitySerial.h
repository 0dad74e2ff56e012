#pragma once

#include "platform/ActivitySerial.h"

#include <string>

// The activity's serial methods on Linux.
// - USB: the serial device paths of the setting QORV_SERIAL_DEVICES (see LinuxSerialDevice), in
//   the same order and with the same ids as the board master sees them; every open makes a
//   LinuxSerialDevice of its own, so a link's device is apart from the board master's.
// - Bluetooth: the setting QORV_BLUETOOTH_SERIAL names the one device, whatever the block's name:
//   a tty path (an rfcomm device bound to the phone's peer, a pseudo-terminal) or "tcp:<port>",
//   a TCP port on 127.0.0.1 (no other host is reached). Unset, no Bluetooth device connects.
//
// Threads: GUI thread (see ActivitySerial); the setting's override has its own lock.
class LinuxActivitySerial : public ActivitySerial
{
public:
    // A connect waits this long for a TCP peer.
    static constexpr int kConnectTimeoutMs = 1000;

    int UsbGetDeviceCount() override;
    int UsbGetDeviceId(int index, bool product) override;
    std::unique_ptr<SerialLinkDevice> UsbOpenDevice(
        int vendorId, int productId, int baud, int mode, int control) override;
    std::unique_ptr<SerialLinkDevice> BtConnectDevice(
        const std::string& name, const std::string& second) override;

    // The Bluetooth device in force: the one set here, else the environment's, else none.
    static std::string BluetoothTarget();
    // Overrides the environment (an empty text restores it).
    static void SetBluetoothTarget(const std::string& target);
};
