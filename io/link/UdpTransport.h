#pragma once

#include "io/link/SimUdpComm.h"
#include "io/transport/Transport.h"

// The UDP endpoint behind the transport interface. The serving side takes datagrams from
// anyone and answers whoever sent last; the other side takes datagrams only from its remote.
// Writes go to the current remote, one datagram each.
//
// Threads: one thread at a time, as the endpoint. Owns the endpoint.
class UdpTransport : public Transport
{
public:
    // A receive-buffer size of 0 or less keeps the system default.
    explicit UdpTransport(int receiveBufferSize);

    void Setup(const TransportEndpoint& endpoint) override;
    int Open() override { return m_udp.IsPortOpen(); }
    int Available() override { return m_udp.Available(); }
    int Read(uint8_t* buffer, int capacity) override;
    int Write(const uint8_t* data, int length) override;
    void Close() override { m_udp.Reset(); }
    bool IsDatagram() const override { return true; }
    bool HasPending() override { return m_udp.HasPendingDatagram(); }
    bool WaitReadable(int timeoutMs) override { return m_udp.WaitReadable(timeoutMs); }

    SimUdpComm& Comm() { return m_udp; }

private:
    SimUdpComm m_udp;
    int m_receiveBufferSize;
    bool m_serving = false;
};
