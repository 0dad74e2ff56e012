/*
 * Runs the serving end of a TCP link from repeated calls to IsPortOpen, which either reports on
 * the current client or tries to take a new one. Initialize must come first, because it creates
 * the listener that Listen opens on demand. The accepted socket and the listener are held
 * separately, so either can be closed without the other.
 */
#include "io/link/SimTcpCommServer.h"

#include "io/link/LinkAddress.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <thread>

SimTcpCommServer::~SimTcpCommServer()
{
    DeleteSocket();
    delete m_listener;
}

void SimTcpCommServer::Reset()
{
    DeleteSocket();
    // The listener is closed but kept, so Listen can open it again without another Initialize.
    if (m_listener)
        m_listener->close();
}

void SimTcpCommServer::Initialize(const char* localAddress, uint16_t localPort,
    const char* remoteAddress, uint16_t remotePort, int timeoutMs)
{
    SimTcpCommBase::Initialize(localAddress, localPort, remoteAddress, remotePort, timeoutMs);
    delete m_listener;
    m_listener = new QTcpServer();
    m_listener->setMaxPendingConnections(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int SimTcpCommServer::IsPortOpen(bool flush)
{
    if (m_socket) {
        const int state = SocketState(flush);
        if (state >= 0)
            return state;
        DeleteSocket(); // the client has gone: listen again
        m_backoffMs = 0;
    }
    if (!Listen())
        return -1;
    if (!m_listener->waitForNewConnection(m_timeoutMs))
        return -1;
    if (!BackoffElapsed())
        return -1; // the client stays pending until the back-off has passed
    return TakePendingClient();
}

bool SimTcpCommServer::Listen()
{
    if (!m_listener)
        return false;
    if (!m_listener->isListening()) {
        m_listener->setMaxPendingConnections(5);
        const QHostAddress address
            = m_localAddress.isNull() ? QHostAddress(QHostAddress::Any) : m_localAddress;
        // The result is read back through isListening below; after a failure, such as a port in
        // use, the next poll tries again.
        m_listener->listen(address, quint16(m_localPort));
    }
    return m_listener->isListening();
}

int SimTcpCommServer::TakePendingClient()
{
    QTcpSocket* client = m_listener->nextPendingConnection();
    if (!client)
        return -1;
    client->setParent(nullptr); // the connection outlives the listener
    // A server given its peer's address serves nobody else.
    if (LinkAddress::NamesOnePeer(m_remoteAddress)
        && !LinkAddress::SameHost(client->peerAddress(), m_remoteAddress)) {
        // The listener is still open here, so turning this client away does not stop a later poll
        // from taking another.
        client->abort();
        delete client;
        return -1;
    }
    m_socket = client;
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Gives the client up to 10 ms to send its first bytes; the result is ignored, so a silent
    // client is accepted too.
    m_socket->waitForReadyRead(10);
    m_listener->close(); // no second client while this one is connected
    return 1;
}
