#pragma once

#include "app/devices/serial/SerialPort.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class ActivitySerial;
class SerialLinkDevice;

// The model's byte link over a USB serial adapter or a Bluetooth serial device of the phone,
// through the activity's serial methods (platform/ActivitySerial). The serial callback sends and
// receives through SendRecv; the serial-connection timer's EnsureConnected checks the link and
// opens it anew when it is closed or its sends keep failing. A link never leaves its kind.
//
// Threads: Initialize*, Reconnect*, EnsureConnected, IsPortOpen, CloseConnection and SetDTR run on
// the GUI thread; SendRecv, Send and Receive on the model thread. m_guard guards the device, the
// open flag and the failed sends, and is held for a whole model exchange. A reconnect opens the
// new device outside it and swaps it in under it, and the old device is closed outside it, so
// the model thread never waits behind an open or a close: while the link is being opened anew
// its exchanges answer -1 at once. A model send waits at most kSendTimeoutMs for the device.
// Owns its device.
class SimAndroidSerial : public SerialPort
{
public:
    // A model send gives up on a device that takes no bytes after this long.
    static constexpr int kSendTimeoutMs = 10;
    // More failed sends in a row than this make the next timer step open the device anew.
    static constexpr int kMaxFailedSends = 5;

    // The activity of the process, or the one given (not owned; it outlives the link).
    SimAndroidSerial();
    explicit SimAndroidSerial(ActivitySerial& activity);
    ~SimAndroidSerial() override;

    SimAndroidSerial(const SimAndroidSerial&) = delete;
    SimAndroidSerial& operator=(const SimAndroidSerial&) = delete;

    void InitializeUsb(
        int deviceIndex, int baud, int mode, int control, int sendCapacity, int receiveCapacity);
    void InitializeBt(
        const QString& name, const QString& second, int sendCapacity, int receiveCapacity);
    void ReconnectUsb();
    void ReconnectBt();

    // SerialPort: the timer step and the model's exchange.
    void EnsureConnected() override;
    int SendRecv(unsigned char* buffer, int length, bool send) override;

    // The model's send and receive, each one device call (SendRecv checks the open flag first).
    int Send(const unsigned char* buffer, int length);
    int Receive(unsigned char* buffer, int length);

    // Offered for the activity's side: asks the device and stores the answer; closes the device;
    // sets the DTR line of the link's device.
    bool IsPortOpen();
    void CloseConnection();
    void SetDTR(bool on);

    bool IsBluetooth() const { return m_bluetooth; }
    int FailedSends() const;

private:
    // Opens a device of the link's kind and reports how that went; no lock held.
    std::unique_ptr<SerialLinkDevice> OpenUsb();
    std::unique_ptr<SerialLinkDevice> OpenBt();
    // Puts the device in use (null for none) and sets the open flag by it; the one it replaces
    // is closed after the lock is let go.
    void SwapIn(std::unique_ptr<SerialLinkDevice> device);
    // Under m_guard: the link's kind and sizes, closed, with no failed sends yet.
    void StartLink(bool bluetooth, int sendCapacity, int receiveCapacity);
    int SendLocked(const unsigned char* buffer, int length);
    int ReceiveLocked(unsigned char* buffer, int length);
    // A reconnect's message with the suppress-repeat flag; the link also keeps its own last one,
    // so a reconnect that fails alike on every tick says so once even between other messages.
    void Report(int level, const QString& text);

    ActivitySerial& m_activity;
    bool m_bluetooth = false;
    uint32_t m_sendCapacity = 0;
    uint32_t m_receiveCapacity = 0;
    int32_t m_usbDeviceIndex = 0;
    int32_t m_usbBaud = 0;
    int32_t m_usbMode = 0;
    int32_t m_usbControl = 0;
    QString m_btName;
    QString m_btSecond;
    QString m_lastReport; // GUI thread

    mutable std::mutex m_guard;
    std::unique_ptr<SerialLinkDevice> m_device; // under m_guard
    bool m_open = false; // under m_guard
    int32_t m_failedSends = 0; // under m_guard
};
