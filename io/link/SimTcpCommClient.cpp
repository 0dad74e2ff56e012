/*
 * Advances a TCP client connection by one step per poll, with a null socket meaning that the next
 * poll must create one. Connect can hold the polling thread for up to the time-out. Initialize
 * only stores settings and pauses briefly, so network work starts with IsPortOpen.
 */
#include "io/link/SimTcpCommClient.h"

#include <QTcpSocket>
#include <thread>

SimTcpCommClient::~SimTcpCommClient() = default;

void SimTcpCommClient::Reset()
{
    DeleteSocket();
}

void SimTcpCommClient::Initialize(const char* localAddress, uint16_t localPort,
    const char* remoteAddress, uint16_t remotePort, int timeoutMs)
{
    SimTcpCommBase::Initialize(localAddress, localPort, remoteAddress, remotePort, timeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int SimTcpCommClient::IsPortOpen(bool flush)
{
    if (!m_socket) {
        CreateSocket();
        return -1;
    }
    const int state = SocketState(flush);
    if (state >= 0)
        return state;
    if (BackoffElapsed())
        Connect();
    return -1; // a connection made now is reported by the next poll
}

void SimTcpCommClient::CreateSocket()
{
    m_socket = new QTcpSocket();
    // Without a local address the bind is skipped, so the configured local port is not used
    // either.
    if (!m_localAddress.isNull())
        m_socket->bind(m_localAddress, quint16(m_localPort), QAbstractSocket::ReuseAddressHint);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void SimTcpCommClient::Connect()
{
    m_socket->connectToHost(m_remoteAddress, quint16(m_remotePort), QIODevice::ReadWrite);
    m_socket->waitForConnected(m_timeoutMs);
    const auto state = m_socket->state();
    // A failed attempt discards the socket, so the next poll creates and binds a new one before
    // another attempt.
    if (state != QAbstractSocket::ConnectingState && state != QAbstractSocket::ConnectedState) {
        DeleteSocket();
        m_backoffMs = 0;
    }
}
