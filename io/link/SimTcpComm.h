#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class SimTcpCommBase;

// Facade over one TCP client or server, chosen at Initialize; the framed link and the board
// ports use it. Makes sure of the network permission when created.
//
// Threads: one thread at a time, as the wrapped object. Owns the client or server.
class SimTcpComm
{
public:
    SimTcpComm();
    ~SimTcpComm();

    SimTcpComm(const SimTcpComm&) = delete;
    SimTcpComm& operator=(const SimTcpComm&) = delete;

    // Called once per facade.
    void Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
        uint16_t remotePort, int timeoutMs, bool server);

    // Forwarded to the client or server (see SimTcpCommBase); answers as a closed connection
    // before Initialize.
    void Reset();
    int IsPortOpen(bool flush);
    int Send(const uint8_t* data, int length);
    int Receive(uint8_t* buffer, int capacity);
    int Available();
    bool WaitReadable(int timeoutMs);
    QByteArray RecvAll();
    int Peek(uint8_t* buffer, int capacity);
    QString GetLocalAddress() const;
    QString GetLocalIP() const;
    int GetRemoteAddress(uint8_t* addressOut, uint16_t* portOut) const;

    bool IsServer() const { return m_isServer; }

private:
    std::unique_ptr<SimTcpCommBase> m_endpoint;
    bool m_isServer = false;
};
