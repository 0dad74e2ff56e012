#pragma once

#include "io/link/SimTcpCommBase.h"

class QTcpServer;

// A polled TCP server that serves one client at a time: it listens until a client connects,
// then closes its listener (a second client is refused) and listens again once that client's
// connection has dropped. With a remote address configured it takes connections only from
// that address.
//
// Threads and ownership as SimTcpCommBase; the object also owns its listener.
class SimTcpCommServer : public SimTcpCommBase
{
public:
    SimTcpCommServer() = default;
    ~SimTcpCommServer() override;

    // Deletes the connection and closes the listener; the next poll listens again.
    void Reset() override;
    void Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
        uint16_t remotePort, int timeoutMs) override;
    // Listens when needed and waits up to the time-out for a client.
    int IsPortOpen(bool flush) override;

private:
    bool Listen();
    int TakePendingClient();

    QTcpServer* m_listener = nullptr;
};
