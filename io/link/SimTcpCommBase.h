#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <chrono>
#include <cstdint>

class QTcpSocket;

// One end of a polled TCP connection: every data call first asks IsPortOpen(true), which sets
// up, waits for and checks the connection synchronously (no event loop is needed).
//
// Threads: an object and its Qt sockets are used by one thread at a time, the thread that
// polls it; nothing is locked. The object owns its connection socket.
class SimTcpCommBase
{
public:
    SimTcpCommBase();
    virtual ~SimTcpCommBase();

    SimTcpCommBase(const SimTcpCommBase&) = delete;
    SimTcpCommBase& operator=(const SimTcpCommBase&) = delete;

    // Deletes the connection socket; the next poll starts over.
    virtual void Reset();
    // Address texts may be null (the address then stays as it was). Time-outs below 1 ms
    // become 200 ms.
    virtual void Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
        uint16_t remotePort, int timeoutMs);
    // 1 connected, 0 connection pending, -1 not connected.
    virtual int IsPortOpen(bool flush) = 0;

    // Length 0: 0 at once. Length below 0 closes the connection and holds off the next one
    // for 1 - length ms. Otherwise the bytes written, 0 when not connected.
    int Send(const uint8_t* data, int length);
    // Bytes read without waiting, -1 when not connected or on a read error.
    int Receive(uint8_t* buffer, int capacity);
    // Bytes buffered for reading, -1 when not connected.
    int Available();
    // Blocks until the connection has bytes to read or changes (closed, reset), at most
    // `timeoutMs`; true when a Receive is worth trying (also when not connected, so that the
    // caller hears of it), false when the time ran out.
    bool WaitReadable(int timeoutMs);
    QByteArray RecvAll();
    int Peek(uint8_t* buffer, int capacity);

    QString GetLocalAddress() const;
    QString GetLocalIP() const;
    // The configured remote: 16 address bytes for IPv6 (result 16), else 4 (result 4).
    int GetRemoteAddress(uint8_t* addressOut, uint16_t* portOut) const;
    // The address bytes (16 for IPv6, else 4; answered) and the port, each where a pointer is
    // given.
    static int WriteAddress(
        const QHostAddress& address, uint16_t port, uint8_t* addressOut, uint16_t* portOut);

    int TimeoutMs() const { return m_timeoutMs; }

protected:
    // 0 while the connection socket is connecting, 1 once connected (taking in what has
    // arrived when flushing) or while a closed one still holds unread bytes, else -1.
    int SocketState(bool flush);
    bool DescriptorReadable() const;
    // Whole milliseconds since the last close (or Initialize) exceed the reconnect back-off.
    bool BackoffElapsed() const;
    void CloseSocket();
    void DeleteSocket();
    void StampClose();
    int WriteDirect(
        const uint8_t* data, int length, std::chrono::steady_clock::time_point deadline);
    // Bytes read from the descriptor without waiting, 0 when none are ready, or kNoDirectRead
    // when Qt has to look (the connection closed or failed).
    static constexpr int kNoDirectRead = -2;
    int ReadDirect(uint8_t* buffer, int capacity);

    QHostAddress m_localAddress;
    QHostAddress m_remoteAddress;
    uint32_t m_localPort = 0;
    uint32_t m_remotePort = 0;
    QTcpSocket* m_socket = nullptr;
    int64_t m_lastCloseNs = 0;
    int32_t m_backoffMs = 0;
    int32_t m_timeoutMs = 100;
};
