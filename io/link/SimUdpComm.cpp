/*
 * Exchanges UDP datagrams through a socket that is bound on demand. The calls that use the network
 * first go through IsPortOpen, so the call that binds still reports "not open" and the work starts
 * with a later one. Send and Receive share the current remote address and port: Send writes to
 * them, while Receive may filter by them or replace them with the sender's. The owner's choice of
 * remote is kept apart, so that following a sender does not narrow who is accepted next.
 */
#include "io/link/SimUdpComm.h"

#include "io/link/DescriptorWait.h"
#include "io/link/LinkAddress.h"
#include "io/link/LinkPermission.h"

#include <QUdpSocket>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

SimUdpComm::SimUdpComm()
{
    LinkPermission::EnsureInternet("QORV: SimUdpComm: Android permission denied.");
}

SimUdpComm::~SimUdpComm()
{
    DeleteSocket();
}

// An existing socket is left alone, so a new local address, local port or buffer size takes effect
// only at the next bind, for example after Reset. The ports are replaced even when the address
// texts are null.
void SimUdpComm::Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
    uint16_t remotePort, int receiveBufferSize)
{
    if (localAddress)
        m_localAddress = LinkAddress::Parse(QString::fromLatin1(localAddress));
    m_localPort = localPort;
    if (remoteAddress)
        SetRemote(LinkAddress::Parse(QString::fromLatin1(remoteAddress)), remotePort);
    m_remotePort = remotePort;
    m_receiveBufferSize = receiveBufferSize;
}

int SimUdpComm::IsPortOpen()
{
    if (m_socket) {
        if (m_socket->state() == QAbstractSocket::BoundState)
            return m_socket->isValid() ? 1 : 0;
        DeleteSocket();
    }
    return BindNewSocket();
}

int SimUdpComm::BindNewSocket()
{
    m_socket = new QUdpSocket();
    const QHostAddress local
        = m_localAddress.isNull() ? QHostAddress(QHostAddress::Any) : m_localAddress;
    if (!m_socket->bind(local, quint16(m_localPort), QAbstractSocket::ReuseAddressHint))
        return 0; // the next poll deletes the unbound socket and binds again
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_receiveBufferSize > 0)
        m_socket->setSocketOption(
            QAbstractSocket::ReceiveBufferSizeSocketOption, m_receiveBufferSize);
    if (!m_socket->isValid())
        DeleteSocket();
    return 0;
}

int SimUdpComm::Send(
    const uint8_t* data, int length, const uint8_t* address, bool ipv6, uint16_t port)
{
    // The first Send on a new endpoint only binds: it returns -1 and its data is not sent or kept.
    if (IsPortOpen() < 1)
        return -1;
    if (length < 1)
        return 0;
    // SetRemote also records this address as the owner's choice, so it limits which hosts a later
    // latching Receive accepts.
    if (address && port != 0)
        SetRemote(LinkAddress::FromBytes(address, ipv6), port);
    const qint64 sent = m_socket->writeDatagram(
        reinterpret_cast<const char*>(data), length, m_remoteAddress, quint16(m_remotePort));
    if (sent > 0 && m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(100);
    m_socket->flush();
    return int(sent);
}

int SimUdpComm::Receive(uint8_t* buffer, int capacity, uint8_t* address, bool ipv6, uint16_t* port,
    bool acceptOnlyPeer, bool latchSender)
{
    if (IsPortOpen() <= 0)
        return -1;
    QHostAddress sender;
    quint16 senderPort = 0;
    // A negative capacity is raised to 0 here, since ReadDatagram casts it to size_t, where -1
    // would become a huge length.
    const qint64 got = ReadDatagram(buffer, std::max(capacity, 0), sender, senderPort);
    if (got < 0)
        return -1;
    if (got == 0)
        return 0;
    if (acceptOnlyPeer) {
        // In this mode address and port are inputs that name the peer; when latching they are
        // outputs that receive the sender.
        if (address && port)
            SetRemote(LinkAddress::FromBytes(address, ipv6), *port);
        // The datagram has already left the queue, so it is lost, and a result of 0 does not prove
        // that nothing else is pending.
        if (!LinkAddress::SameHost(sender, m_remoteAddress) || senderPort != m_remotePort)
            return 0;
    }
    if (latchSender) {
        // An endpoint told whom it serves answers nobody else.
        if (LinkAddress::NamesOnePeer(m_ownerRemote)
            && !LinkAddress::SameHost(sender, m_ownerRemote))
            return 0;
        // Set directly and not through SetRemote, which would also change m_ownerRemote; the first
        // sender could then become the only host accepted. Only the host is checked above, so a
        // known peer may come back from another port.
        m_remoteAddress = sender;
        m_remotePort = senderPort;
        if (address && port) {
            LinkAddress::ToBytes(sender, address);
            *port = senderPort;
        }
    }
    return int(got);
}

// One datagram straight from the descriptor (Qt buffers none): its length, 0 when none is
// pending (or it was empty), -1 on a read error. The rest of a longer datagram is lost.
qint64 SimUdpComm::ReadDatagram(
    uint8_t* buffer, int capacity, QHostAddress& sender, quint16& senderPort)
{
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor < 0)
        return -1;
    sockaddr_storage from {};
    socklen_t fromLength = sizeof from;
    // Gives recvfrom a valid address when the capacity is 0; such a call still takes one datagram
    // off the queue.
    uint8_t none = 0;
    ssize_t got = 0;
    // A signal can interrupt the call before anything is read, so EINTR means try again, not
    // failure.
    do {
        got = ::recvfrom(int(descriptor), capacity > 0 ? buffer : &none, size_t(capacity),
            MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLength);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    sender.setAddress(reinterpret_cast<const sockaddr*>(&from));
    // The port sits in a different structure for each address family and arrives in network byte
    // order.
    senderPort = from.ss_family == AF_INET6
        ? ntohs(reinterpret_cast<const sockaddr_in6*>(&from)->sin6_port)
        : ntohs(reinterpret_cast<const sockaddr_in*>(&from)->sin_port);
    return std::min<qint64>(got, capacity);
}

int SimUdpComm::Available()
{
    if (IsPortOpen() <= 0)
        return -1;
    const qint64 size = m_socket->pendingDatagramSize();
    // Qt gives -1 when nothing is pending, but here -1 means not open, so it becomes 0. An empty
    // datagram also gives 0; HasPendingDatagram tells the two apart.
    return size < 0 ? 0 : int(size);
}

bool SimUdpComm::HasPendingDatagram()
{
    return IsPortOpen() > 0 && m_socket->hasPendingDatagrams();
}

bool SimUdpComm::WaitReadable(int timeoutMs)
{
    if (IsPortOpen() <= 0)
        return true;
    return WaitDescriptorReadable(m_socket->socketDescriptor(), timeoutMs);
}

QByteArray SimUdpComm::RecvAll()
{
    if (IsPortOpen() > 0)
        return m_socket->readAll();
    return QByteArray();
}

int SimUdpComm::Peek(uint8_t* buffer, int capacity)
{
    if (IsPortOpen() <= 0)
        return -1;
    if (capacity < 1)
        return 0;
    return int(m_socket->peek(reinterpret_cast<char*>(buffer), capacity));
}

// Shows the configured values, not those of the socket: with no address and port 5000 the text is
// "null:5000". GetLocalIP asks the socket instead.
QString SimUdpComm::GetLocalAddress() const
{
    if (m_localAddress.isNull())
        return QStringLiteral("null:%1").arg(m_localPort);
    return LinkAddress::WithPort(m_localAddress, m_localPort);
}

QString SimUdpComm::GetLocalIP() const
{
    if (!m_socket)
        return QStringLiteral("null");
    return m_socket->localAddress().toString();
}

// The addresses, ports and buffer size stay, so the next poll binds again with the same settings.
void SimUdpComm::Reset()
{
    if (m_socket)
        m_socket->close();
    DeleteSocket();
}

void SimUdpComm::SetRemote(const QHostAddress& address, uint32_t port)
{
    m_remoteAddress = address;
    m_ownerRemote = address;
    m_remotePort = port;
}

void SimUdpComm::DeleteSocket()
{
    delete m_socket;
    // IsPortOpen takes a null pointer as the sign to bind anew, and it makes a repeated call
    // harmless.
    m_socket = nullptr;
}
