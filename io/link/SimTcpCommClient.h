#pragma once

#include "io/link/SimTcpCommBase.h"

// A polled TCP client that connects to one server and reconnects by itself after a drop,
// once the reconnect back-off has passed.
//
// Threads and ownership as SimTcpCommBase: one polling thread; owns its socket.
class SimTcpCommClient : public SimTcpCommBase
{
public:
    SimTcpCommClient() = default;
    ~SimTcpCommClient() override;

    void Reset() override;
    void Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
        uint16_t remotePort, int timeoutMs) override;
    // First poll creates (and binds) the socket, the next one connects; see SimTcpCommBase.
    int IsPortOpen(bool flush) override;

private:
    void CreateSocket();
    void Connect();
};
