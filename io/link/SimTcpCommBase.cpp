#include "io/link/SimTcpCommBase.h"

#include "io/link/DescriptorWait.h"
#include "io/link/LinkAddress.h"

#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

int64_t MonotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// A send waits this long in all for its bytes to leave the socket's write buffer.
constexpr int kSendWaitMs = 100;

} // namespace

SimTcpCommBase::SimTcpCommBase() = default;

SimTcpCommBase::~SimTcpCommBase()
{
    DeleteSocket();
}

void SimTcpCommBase::Reset()
{
    DeleteSocket();
}

void SimTcpCommBase::Initialize(const char* localAddress, uint16_t localPort,
    const char* remoteAddress, uint16_t remotePort, int timeoutMs)
{
    if (localAddress)
        m_localAddress = LinkAddress::Parse(QString::fromLatin1(localAddress));
    m_localPort = localPort;
    if (remoteAddress)
        m_remoteAddress = LinkAddress::Parse(QString::fromLatin1(remoteAddress));
    m_remotePort = remotePort;
    m_backoffMs = 0;
    StampClose();
    m_timeoutMs = timeoutMs < 1 ? 200 : timeoutMs;
}

int SimTcpCommBase::Send(const uint8_t* data, int length)
{
    if (length == 0)
        return 0;
    if (length < 0) {
        CloseSocket();
        m_backoffMs = int32_t(std::min<int64_t>(1 - int64_t(length), INT32_MAX));
        return 0;
    }
    if (IsPortOpen(true) < 1)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendWaitMs);
    // Straight from the caller's bytes to the system while Qt holds nothing unsent; whatever
    // the system does not take in time goes through Qt's buffer, behind it.
    const int direct = m_socket->bytesToWrite() == 0 ? WriteDirect(data, length, deadline) : 0;
    if (direct == length)
        return length;
    const qint64 written
        = m_socket->write(reinterpret_cast<const char*>(data + direct), length - direct);
    if (written > 0) {
        // Wait for the whole write to leave Qt's buffer, so a message does not sit there until
        // the next call on this socket.
        while (m_socket->bytesToWrite() > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !m_socket->waitForBytesWritten(int(left)))
                break;
        }
    }
    if (written < 0)
        return direct > 0 ? direct : int(written);
    return direct + int(written);
}

// Writes to the socket's descriptor until all is taken, the deadline passes or the system
// reports an error (which Qt's own write then meets and reports); answers the bytes taken.
int SimTcpCommBase::WriteDirect(
    const uint8_t* data, int length, std::chrono::steady_clock::time_point deadline)
{
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor < 0)
        return 0;
    int taken = 0;
    while (taken < length) {
        const ssize_t sent = ::send(
            int(descriptor), data + taken, size_t(length - taken), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            taken += int(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd writable { int(descriptor), POLLOUT, 0 };
        if (::poll(&writable, 1, int(left)) <= 0)
            break;
    }
    return taken;
}

// What Qt has buffered is read first; while it holds nothing, the bytes come straight from the
// system into the caller's buffer (no second copy through Qt's buffer). A closed or failed
// connection is left to Qt's own read to find, so its state moves on as before.
int SimTcpCommBase::Receive(uint8_t* buffer, int capacity)
{
    if (IsPortOpen(false) < 1)
        return -1;
    if (capacity < 1)
        return 0;
    if (m_socket->bytesAvailable() == 0) {
        const int direct = ReadDirect(buffer, capacity);
        if (direct != kNoDirectRead)
            return direct;
        m_socket->waitForReadyRead(0);
    }
    return int(m_socket->read(reinterpret_cast<char*>(buffer), capacity));
}

int SimTcpCommBase::ReadDirect(uint8_t* buffer, int capacity)
{
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor < 0 || m_socket->state() != QAbstractSocket::ConnectedState)
        return kNoDirectRead;
    ssize_t got = 0;
    do {
        got = ::recv(int(descriptor), buffer, size_t(capacity), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got > 0)
        return int(got);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    return kNoDirectRead; // the peer closed, or an error: Qt's read takes notice
}

// Qt's buffered bytes, else what the system holds for reading. A descriptor with nothing to read
// answers 0 at the cost of one poll; one that is readable without bytes (the peer closed) goes
// through the flush of the usual poll, so Qt finds the close.
int SimTcpCommBase::Available()
{
    if (IsPortOpen(false) < 1)
        return -1;
    const qint64 buffered = m_socket->bytesAvailable();
    if (buffered > 0)
        return int(qMin<qint64>(buffered, INT32_MAX));
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor >= 0 && m_socket->state() == QAbstractSocket::ConnectedState) {
        if (!DescriptorReadable())
            return 0;
        int pending = 0;
        if (::ioctl(int(descriptor), FIONREAD, &pending) == 0 && pending > 0)
            return pending;
    }
    if (IsPortOpen(true) < 1)
        return -1;
    return int(qMin<qint64>(m_socket->bytesAvailable(), INT32_MAX));
}

bool SimTcpCommBase::WaitReadable(int timeoutMs)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState
        || m_socket->bytesAvailable() > 0)
        return true;
    // What arrives is taken into Qt's buffer by the next Receive.
    return WaitDescriptorReadable(m_socket->socketDescriptor(), timeoutMs);
}

QByteArray SimTcpCommBase::RecvAll()
{
    if (IsPortOpen(true) > 0)
        return m_socket->readAll();
    return QByteArray();
}

int SimTcpCommBase::Peek(uint8_t* buffer, int capacity)
{
    if (IsPortOpen(true) < 1)
        return -1;
    if (capacity < 1)
        return 0;
    return int(m_socket->peek(reinterpret_cast<char*>(buffer), capacity));
}

QString SimTcpCommBase::GetLocalAddress() const
{
    if (!m_socket)
        return QStringLiteral("null:%1").arg(m_localPort);
    return LinkAddress::WithPort(m_socket->localAddress(), m_localPort);
}

QString SimTcpCommBase::GetLocalIP() const
{
    if (!m_socket)
        return QStringLiteral("null");
    return m_socket->localAddress().toString();
}

int SimTcpCommBase::GetRemoteAddress(uint8_t* addressOut, uint16_t* portOut) const
{
    return WriteAddress(m_remoteAddress, uint16_t(m_remotePort), addressOut, portOut);
}

int SimTcpCommBase::WriteAddress(
    const QHostAddress& address, uint16_t port, uint8_t* addressOut, uint16_t* portOut)
{
    if (portOut)
        *portOut = port;
    uint8_t bytes[16] = {};
    const int count = LinkAddress::ToBytes(address, bytes);
    if (addressOut)
        std::copy(bytes, bytes + count, addressOut);
    return count;
}

bool SimTcpCommBase::BackoffElapsed() const
{
    const int64_t elapsedMs = (MonotonicNs() - m_lastCloseNs) / 1000000;
    return elapsedMs > m_backoffMs;
}

void SimTcpCommBase::CloseSocket()
{
    DeleteSocket();
    StampClose();
}

void SimTcpCommBase::DeleteSocket()
{
    delete m_socket;
    m_socket = nullptr;
}

void SimTcpCommBase::StampClose()
{
    m_lastCloseNs = MonotonicNs();
}

// Whether the system has something for the socket (bytes, or the peer's close): only then has
// Qt anything to take in, so an idle connection's poll costs one system call.
bool SimTcpCommBase::DescriptorReadable() const
{
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor < 0)
        return true;
    pollfd readable { int(descriptor), POLLIN, 0 };
    return ::poll(&readable, 1, 0) != 0;
}

int SimTcpCommBase::SocketState(bool flush)
{
    switch (m_socket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return 0;
    case QAbstractSocket::ConnectedState:
        if (flush && DescriptorReadable())
            m_socket->waitForReadyRead(0);
        return 1;
    default:
        // What a peer sent right before closing stays readable until it has been read; only
        // then is the socket replaced (which would drop it).
        return m_socket->bytesAvailable() > 0 ? 1 : -1;
    }
}
