#pragma once

// One serial link (USB or Bluetooth) as the model thread reaches it (SimProcessSerial), and the
// reconnection timer's step. Qt-free.
//
// Threads: SendRecv runs on the model thread and never waits behind a reconnection: the link
// reopens its device outside its lock and uses a short bounded time-out for sends.
// EnsureConnected runs on the GUI thread on the serial-connection timer. The serial kind owns the
// object.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Model thread: sends (`send` true) or receives up to `length` bytes; the count, -1 when the
    // link is not open or the length is below 1.
    virtual int SendRecv(unsigned char* buffer, int length, bool send) = 0;

    // GUI thread: one reconnection timer step.
    virtual void EnsureConnected() = 0;
};
