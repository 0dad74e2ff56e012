#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <cstdint>

class QUdpSocket;

// A polled UDP endpoint: binds on first use, sends datagrams to a remote that a call can change,
// and receives from anyone, only from its remote (client style), or from anyone while taking
// the sender as its remote (server style). A server-style endpoint whose remote address was
// given by its owner accepts datagrams only from that address.
//
// Threads: one thread at a time; nothing is locked. Owns its socket. Makes sure of the
// network permission when created.
class SimUdpComm
{
public:
    SimUdpComm();
    ~SimUdpComm();

    SimUdpComm(const SimUdpComm&) = delete;
    SimUdpComm& operator=(const SimUdpComm&) = delete;

    // Address texts may be null (that address stays as it was). Nothing is bound yet; a
    // receive-buffer size of 0 or less keeps the system default.
    void Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
        uint16_t remotePort, int receiveBufferSize);
    // 1 bound; 0 not yet (a poll that binds answers 0, the next one 1).
    int IsPortOpen();
    // -1 not open, 0 for a length below 1, else the datagram's length. An address with a
    // port other than 0 becomes the remote first.
    int Send(const uint8_t* data, int length, const uint8_t* address, bool ipv6, uint16_t port);
    // One datagram of at most `capacity` bytes (the rest of a longer one is lost); -1 not open
    // or a read error, 0 nothing pending, an empty datagram or a dropped one.
    int Receive(uint8_t* buffer, int capacity, uint8_t* address, bool ipv6, uint16_t* port,
        bool acceptOnlyPeer, bool latchSender);
    // Size of the next pending datagram (0 none), -1 not open.
    int Available();
    // True when a datagram (possibly an empty one) is pending; false when not open.
    bool HasPendingDatagram();
    // Blocks until a datagram is pending, at most `timeoutMs`; true when a Receive is worth
    // trying (also when not open, so that the caller hears of it), false when the time ran out.
    bool WaitReadable(int timeoutMs);
    QByteArray RecvAll();
    int Peek(uint8_t* buffer, int capacity);
    QString GetLocalAddress() const;
    QString GetLocalIP() const;
    void Reset();

    QHostAddress RemoteAddress() const { return m_remoteAddress; }
    uint16_t RemotePort() const { return uint16_t(m_remotePort); }

private:
    void SetRemote(const QHostAddress& address, uint32_t port);
    qint64 ReadDatagram(uint8_t* buffer, int capacity, QHostAddress& sender, quint16& senderPort);
    int BindNewSocket();
    void DeleteSocket();

    QHostAddress m_localAddress;
    uint32_t m_localPort = 0;
    QHostAddress m_remoteAddress;
    uint32_t m_remotePort = 0;
    // The remote address as the owner set it (not as a latching receive moved it).
    QHostAddress m_ownerRemote;
    QUdpSocket* m_socket = nullptr;
    int32_t m_receiveBufferSize = 0;
};
