#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/serial/SerialPort.h"

#include <memory>

class DeviceTimers;

// The serial kind: the USB link and the Bluetooth link of the panel's serial blocks (code 10068,
// each link once), the serial callback and the reconnection timers' step. The hub's timers drive
// it. This build has no serial-link class: a serial block is reported once as not available and
// the callback answers 0.
//
// Threads: the links are set on the GUI thread while the panel is built, before the model thread
// starts; SendRecv runs on the model thread, EnsureConnected on the GUI thread. Owns the links.
class SerialService : public DeviceKind
{
public:
    // The model's link numbers.
    static constexpr int kUsbLink = 0;
    static constexpr int kBluetoothLink = 1;

    explicit SerialService(DeviceTimers& timers);

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while that link has no object; false otherwise.
    bool SetLink(int link, std::unique_ptr<SerialPort> port);
    SerialPort* Link(int link) const;
    DeviceTimers& Timers() { return m_timers; }

    // Model thread: 0 for a link other than 0 and 1, or one without its object.
    int SendRecv(unsigned char* buffer, int length, bool send, int link);
    // GUI thread: the serial-connection timer's step, for each link.
    void EnsureConnected();

private:
    DeviceTimers& m_timers;
    std::unique_ptr<SerialPort> m_links[2];
};
