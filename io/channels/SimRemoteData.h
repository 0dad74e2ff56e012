#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class SimSharedMemory;
class SimTcpCommClient;
class SimTcpCommServer;
class SimUdpComm;

// One write/read channel to another program over a TCP server (kind 0), a TCP client
// (kind 1), a UDP endpoint (kind 2 and negative kinds) or a shared-memory box (kinds above 2).
// Address texts are "host:port"; an empty local host is 127.0.0.1, a missing local port 42001.
//
// Threads: one thread at a time. Owns its one transport.
class SimRemoteData
{
public:
    static constexpr int kDefaultLocalPort = 42001;

    // Null texts are absent. For shared memory the local text (when given) is the key of a
    // segment to create, else the remote text is the key of one to attach.
    SimRemoteData(const char* localText, const char* remoteText, int kind, int dataSize);
    ~SimRemoteData();

    SimRemoteData(const SimRemoteData&) = delete;
    SimRemoteData& operator=(const SimRemoteData&) = delete;

    // The transport's open state.
    int IsOpen();
    // 0 when the transport is not open; else the transport's answer.
    int Write(const uint8_t* data, int length);
    int Read(uint8_t* buffer, int capacity);

    QString LocalHost() const { return m_localHost; }
    int LocalPort() const { return m_localPort; }
    QString RemoteHost() const { return m_remoteHost; }
    int RemotePort() const { return m_remotePort; }

private:
    static void SplitHostPort(const QString& text, QString& host, int32_t& port);
    void CreateNetworkTransport(int kind);

    QString m_localHost;
    QString m_remoteHost;
    int32_t m_localPort = 0;
    int32_t m_remotePort = 0;
    std::unique_ptr<SimTcpCommClient> m_client;
    std::unique_ptr<SimTcpCommServer> m_server;
    std::unique_ptr<SimUdpComm> m_udp;
    std::unique_ptr<SimSharedMemory> m_sharedMemory;
};
