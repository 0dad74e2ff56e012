#pragma once

#include "io/link/SimTcpComm.h"
#include "io/transport/Transport.h"

// The TCP facade behind the transport interface: Setup initialises it as client or server,
// Open is its poll with flush, Read and Write its Receive and Send, Close its Reset.
//
// Threads: one thread at a time, as the facade. Owns the facade.
class TcpTransport : public Transport
{
public:
    void Setup(const TransportEndpoint& endpoint) override;
    int Open() override { return m_tcp.IsPortOpen(true); }
    int Available() override { return m_tcp.Available(); }
    int Read(uint8_t* buffer, int capacity) override { return m_tcp.Receive(buffer, capacity); }
    int Write(const uint8_t* data, int length) override { return m_tcp.Send(data, length); }
    void Close() override { m_tcp.Reset(); }
    bool WaitReadable(int timeoutMs) override { return m_tcp.WaitReadable(timeoutMs); }

    SimTcpComm& Comm() { return m_tcp; }

private:
    SimTcpComm m_tcp;
};
