#include "io/board/BoardNetTransport.h"

#include "io/link/TcpTransport.h"
#include "io/link/UdpTransport.h"

#include <QThread>

namespace BoardNetTransport {

std::unique_ptr<Transport> OpenTcpClient(const QString& address, uint16_t port)
{
    auto tcp = std::make_unique<TcpTransport>();
    const QByteArray remote = address.toLatin1();
    TransportEndpoint endpoint;
    endpoint.remoteAddress = remote.constData();
    endpoint.remotePort = port;
    endpoint.timeoutMs = 2500;
    tcp->Setup(endpoint);
    int open = -1;
    for (int i = 0; i < 3; ++i)
        open = tcp->Open();
    if (open < 0)
        return nullptr;
    return tcp;
}

std::unique_ptr<Transport> OpenTcpServer(const QString& address, uint16_t port)
{
    auto tcp = std::make_unique<TcpTransport>();
    const QByteArray remote = address.toLatin1();
    TransportEndpoint endpoint;
    endpoint.localPort = port;
    endpoint.remoteAddress = remote.constData();
    endpoint.timeoutMs = 100;
    endpoint.serving = true;
    tcp->Setup(endpoint);
    int open = -1;
    for (int i = 0; i < 50; ++i) {
        open = tcp->Open();
        if (open > 0)
            break;
        QThread::msleep(1);
    }
    if (open < 0)
        return nullptr;
    return tcp;
}

std::unique_ptr<Transport> OpenUdp(uint16_t localPort, const QString& address, uint16_t port)
{
    // Serving: a datagram from the device's address latches its port as the peer.
    auto udp = std::make_unique<UdpTransport>(0);
    const QByteArray remote = address.toLatin1();
    TransportEndpoint endpoint;
    endpoint.localPort = localPort;
    endpoint.remoteAddress = remote.constData();
    endpoint.remotePort = port;
    endpoint.serving = true;
    udp->Setup(endpoint);
    for (int i = 0; i < 10; ++i) {
        if (udp->Open() > 0)
            break;
        QThread::msleep(100);
    }
    if (udp->Open() <= 0)
        return nullptr;
    return udp;
}

} // namespace BoardNetTransport
