#pragma once

#include "platform/SerialLinkDevice.h"

#include <memory>
#include <string>

// The activity's serial methods for the Android serial link: the USB serial adapters attached
// to the device and one Bluetooth serial device. Each open or connect makes a device of its own
// (SerialLinkDevice), so a link can open a new device while its old one is still in use and
// swap them. The Linux implementation (LinuxActivitySerial) drives ttys and a loopback TCP port;
// tests install a double.
//
// Threads: the device list and the opening run on the GUI thread; what a device does is its
// owner's to serialise.
class ActivitySerial
{
public:
    virtual ~ActivitySerial() = default;

    // Number of attached USB serial devices.
    virtual int UsbGetDeviceCount() = 0;
    // Vendor id (product false) or product id (product true) of the device at index; 0 or less
    // when unknown.
    virtual int UsbGetDeviceId(int index, bool product) = 0;
    // Selects the device by its ids and opens it with baud, mode and control as given. Null, or
    // a device that is not open, when that failed.
    virtual std::unique_ptr<SerialLinkDevice> UsbOpenDevice(
        int vendorId, int productId, int baud, int mode, int control)
        = 0;
    // Connects the Bluetooth device of that name and second identifier (Latin-1 bytes). Null,
    // or a device that is not open, when that failed.
    virtual std::unique_ptr<SerialLinkDevice> BtConnectDevice(
        const std::string& name, const std::string& second)
        = 0;

    // The activity of the process: the Linux one unless a test installed another.
    static ActivitySerial& Instance();
    // Installs an activity (not owned) in place of the Linux one; null restores it.
    static void Install(ActivitySerial* activity);
};
