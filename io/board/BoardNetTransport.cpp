#include "io/board/BoardNetTransport.h"

#include "io/link/SimTcpComm.h"
#include "io/link/SimUdpComm.h"

#include <QThread>

namespace BoardNetTransport {

namespace {

class TcpTransport : public Transport
{
public:
    SimTcpComm comm;

    int Open() override { return comm.IsPortOpen(true); }
    int Available() override { return comm.Available(); }
    int Read(uint8_t* buffer, int capacity) override { return comm.Receive(buffer, capacity); }
    int Write(const uint8_t* data, int length) override
    {
        const int sent = comm.Send(data, length);
        return sent < 0 ? -1 : sent;
    }
    void Close() override { comm.Reset(); }
};

class UdpTransport : public Transport
{
public:
    SimUdpComm comm;

    int Open() override { return comm.IsPortOpen(); }
    int Available() override { return comm.Available(); }
    int Read(uint8_t* buffer, int capacity) override
    {
        // Takes a datagram from the device's address and latches its port as the peer.
        return comm.Receive(buffer, capacity, nullptr, false, nullptr, false, true);
    }
    int Write(const uint8_t* data, int length) override
    {
        return comm.Send(data, length, nullptr, false, 0);
    }
    void Close() override { comm.Reset(); }
    bool IsDatagram() const override { return true; }
    bool HasPending() override { return comm.HasPendingDatagram(); }
};

} // namespace

std::unique_ptr<Transport> OpenTcpClient(const QString& address, uint16_t port)
{
    auto tcp = std::make_unique<TcpTransport>();
    const QByteArray remote = address.toLatin1();
    tcp->comm.Initialize(nullptr, 0, remote.constData(), port, 2500, false);
    int open = -1;
    for (int i = 0; i < 3; ++i)
        open = tcp->comm.IsPortOpen(true);
    if (open < 0)
        return nullptr;
    return tcp;
}

std::unique_ptr<Transport> OpenTcpServer(const QString& address, uint16_t port)
{
    auto tcp = std::make_unique<TcpTransport>();
    const QByteArray remote = address.toLatin1();
    tcp->comm.Initialize(nullptr, port, remote.constData(), 0, 100, true);
    int open = -1;
    for (int i = 0; i < 50; ++i) {
        open = tcp->comm.IsPortOpen(true);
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
    auto udp = std::make_unique<UdpTransport>();
    const QByteArray remote = address.toLatin1();
    udp->comm.Initialize(nullptr, localPort, remote.constData(), port, 0);
    for (int i = 0; i < 10; ++i) {
        if (udp->comm.IsPortOpen() > 0)
            break;
        QThread::msleep(100);
    }
    if (udp->comm.IsPortOpen() <= 0)
        return nullptr;
    return udp;
}

} // namespace BoardNetTransport
