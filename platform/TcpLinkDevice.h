#pragma once

#include "platform/SerialLinkDevice.h"

#include <cstdint>

// A serial link's device over a TCP connection to 127.0.0.1 (a stand-in peer for a Bluetooth
// serial device). The bytes go as they are, with no framing.
//
// Threads: as SerialLinkDevice. Owns the socket.
class TcpLinkDevice : public SerialLinkDevice
{
public:
    ~TcpLinkDevice() override;

    // Connects to the port on 127.0.0.1, waiting at most timeoutMs; false when refused.
    bool Connect(uint16_t port, int timeoutMs);

    // False once the peer has closed or the connection failed.
    bool IsOpen() override;
    int Send(const uint8_t* data, int length, int timeoutMs) override;
    int Receive(uint8_t* buffer, int capacity, int waitMs) override;
    // A TCP connection has no DTR line.
    void SetDtr(bool) override { }
    void Close() override;

private:
    int m_fd = -1;
};
