#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/serial/SerialPort.h"

#include <functional>
#include <memory>

class DeviceTimers;
class SimAndroidSerial;
struct SerialBlockSettings;

// The serial kind: the USB link and the Bluetooth link of the panel's serial blocks (code 10068,
// each link once, SimAndroidSerial), the serial callback and the reconnection timers' step. Every
// serial block adds a serial-connection timer to the hub's timers.
//
// Threads: the links are set on the GUI thread while the panel is built, before the model thread
// starts; SendRecv runs on the model thread, EnsureConnected on the GUI thread. Owns the links.
class SerialService : public DeviceKind
{
public:
    // The model's link numbers.
    static constexpr int kUsbLink = 0;
    static constexpr int kBluetoothLink = 1;

    // Makes the object of a new link (tests give one over their own activity).
    using LinkMaker = std::function<std::unique_ptr<SimAndroidSerial>()>;

    explicit SerialService(DeviceTimers& timers);
    ~SerialService() override;

    void InstallFactories(OtherBlockTable& table) override;
    void SetLinkMaker(LinkMaker maker);

    // Panel building: one serial block. Creates and opens the block's link when it has none yet
    // (true then), and adds a serial-connection timer with the block's period in any case.
    bool BuildBlock(const SerialBlockSettings& settings);
    // Panel building: only while that link has no object; false otherwise.
    bool SetLink(int link, std::unique_ptr<SerialPort> port);
    SerialPort* Link(int link) const;
    DeviceTimers& Timers() { return m_timers; }

    // Model thread: 0 for a link other than 0 and 1, or one without its object.
    int SendRecv(unsigned char* buffer, int length, bool send, int link);
    // GUI thread: the serial-connection timer's step: the Bluetooth link, then the USB link,
    // then the newest serial-connection timer starts its period again.
    void EnsureConnected();

private:
    DeviceTimers& m_timers;
    LinkMaker m_makeLink;
    std::unique_ptr<SerialPort> m_links[2];
};
