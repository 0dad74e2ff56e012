#include "LinkTestPorts.h"
#include "io/link/SimUdpComm.h"

#include <QUdpSocket>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using LinkTestPorts::FreeUdpPort;
using LinkTestPorts::PollUntil;

const QHostAddress kLoopback(QHostAddress::LocalHost);

struct BoundEndpoint
{
    explicit BoundEndpoint(const char* remote = nullptr, uint16_t remotePort = 0)
    {
        port = FreeUdpPort();
        endpoint.Initialize("127.0.0.1", port, remote, remotePort, 0);
        endpoint.IsPortOpen(); // binds
    }
    SimUdpComm endpoint;
    quint16 port = 0;
};

int ReceiveWhenPending(
    SimUdpComm& endpoint, uint8_t* buffer, int capacity, bool onlyPeer, bool latch)
{
    PollUntil([&] { return endpoint.HasPendingDatagram(); });
    return endpoint.Receive(buffer, capacity, nullptr, false, nullptr, onlyPeer, latch);
}

QByteArray WaitDatagram(QUdpSocket& socket, QHostAddress* from = nullptr)
{
    if (!PollUntil([&] { return socket.hasPendingDatagrams(); }))
        return QByteArray();
    QByteArray data(int(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(data.data(), data.size(), from);
    return data;
}

TEST(SimUdpComm, firstSendOnlyBinds_secondSends)
{
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(kLoopback, 0));
    SimUdpComm endpoint;
    endpoint.Initialize("127.0.0.1", 0, "127.0.0.1", peer.localPort(), 0);
    const uint8_t data[4] = { 1, 2, 3, 4 };
    EXPECT_EQ(endpoint.Send(data, 4, nullptr, false, 0), -1);
    EXPECT_EQ(endpoint.IsPortOpen(), 1);
    EXPECT_EQ(endpoint.Send(data, 4, nullptr, false, 0), 4);
    EXPECT_EQ(endpoint.Send(data, 0, nullptr, false, 0), 0);
    EXPECT_EQ(WaitDatagram(peer), QByteArray("\x01\x02\x03\x04", 4));
}

TEST(SimUdpComm, clientStyleReceive_dropsDatagramsFromAnotherPort)
{
    QUdpSocket server;
    QUdpSocket otherPort;
    ASSERT_TRUE(server.bind(kLoopback, 0));
    ASSERT_TRUE(otherPort.bind(kLoopback, 0));
    BoundEndpoint client("127.0.0.1", server.localPort());
    otherPort.writeDatagram("intruder", kLoopback, client.port);
    uint8_t buffer[32] = {};
    EXPECT_EQ(ReceiveWhenPending(client.endpoint, buffer, sizeof buffer, true, false), 0);
    server.writeDatagram("server", kLoopback, client.port);
    EXPECT_EQ(ReceiveWhenPending(client.endpoint, buffer, sizeof buffer, true, false), 6);
}

TEST(SimUdpComm, serverStyleReceive_answersTheLatestSender)
{
    BoundEndpoint server;
    QUdpSocket first;
    QUdpSocket second;
    ASSERT_TRUE(first.bind(kLoopback, 0));
    ASSERT_TRUE(second.bind(kLoopback, 0));
    uint8_t buffer[32] = {};
    first.writeDatagram("one", kLoopback, server.port);
    EXPECT_EQ(ReceiveWhenPending(server.endpoint, buffer, sizeof buffer, false, true), 3);
    second.writeDatagram("two", kLoopback, server.port);
    uint8_t address[16] = {};
    uint16_t port = 0;
    PollUntil([&] { return server.endpoint.HasPendingDatagram(); });
    EXPECT_EQ(
        server.endpoint.Receive(buffer, sizeof buffer, address, false, &port, false, true), 3);
    EXPECT_EQ(port, second.localPort());
    uint32_t v4 = 0;
    std::memcpy(&v4, address, 4);
    EXPECT_EQ(v4, 0x7F000001u);
    EXPECT_EQ(
        server.endpoint.Send(reinterpret_cast<const uint8_t*>("reply"), 5, nullptr, false, 0), 5);
    EXPECT_EQ(WaitDatagram(second), QByteArray("reply"));
    EXPECT_FALSE(first.hasPendingDatagrams());
}

TEST(SimUdpComm, serverWithConfiguredPeer_ignoresOtherAddresses)
{
    BoundEndpoint server("127.0.0.2", 0);
    QUdpSocket stranger;
    QUdpSocket peer;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.1"), 0));
    ASSERT_TRUE(peer.bind(QHostAddress("127.0.0.2"), 0));
    uint8_t buffer[32] = {};
    stranger.writeDatagram("hijack", kLoopback, server.port);
    EXPECT_EQ(ReceiveWhenPending(server.endpoint, buffer, sizeof buffer, false, true), 0);
    EXPECT_EQ(server.endpoint.RemoteAddress(), QHostAddress("127.0.0.2"));
    peer.writeDatagram("peer", kLoopback, server.port);
    EXPECT_EQ(ReceiveWhenPending(server.endpoint, buffer, sizeof buffer, false, true), 4);
    EXPECT_EQ(server.endpoint.RemotePort(), peer.localPort()); // the peer's port is latched
}

TEST(SimUdpComm, longDatagram_isCutToTheCapacity)
{
    BoundEndpoint endpoint;
    QUdpSocket sender;
    sender.writeDatagram(QByteArray(100, 'x'), kLoopback, endpoint.port);
    uint8_t buffer[100] = {};
    EXPECT_EQ(ReceiveWhenPending(endpoint.endpoint, buffer, 40, false, false), 40);
    EXPECT_EQ(endpoint.endpoint.Receive(buffer, 100, nullptr, false, nullptr, false, false), 0);
}

TEST(SimUdpComm, explicitDestination_becomesTheRemote)
{
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(kLoopback, 0));
    BoundEndpoint endpoint;
    const quint32 v4 = 0x7F000001u;
    uint8_t address[4];
    std::memcpy(address, &v4, 4);
    EXPECT_EQ(endpoint.endpoint.Send(
                  reinterpret_cast<const uint8_t*>("a"), 1, address, false, peer.localPort()),
        1);
    EXPECT_EQ(
        endpoint.endpoint.Send(reinterpret_cast<const uint8_t*>("b"), 1, nullptr, false, 0), 1);
    EXPECT_EQ(WaitDatagram(peer), QByteArray("a"));
    EXPECT_EQ(WaitDatagram(peer), QByteArray("b"));
}

TEST(SimUdpComm, localAddressText_followsTheConfiguredAddress)
{
    SimUdpComm none;
    none.Initialize(nullptr, 7000, nullptr, 0, 0);
    EXPECT_EQ(none.GetLocalAddress(), QStringLiteral("null:7000"));
    EXPECT_EQ(none.GetLocalIP(), QStringLiteral("null"));
    SimUdpComm v6;
    v6.Initialize("::1", 7001, nullptr, 0, 0);
    EXPECT_EQ(v6.GetLocalAddress(), QStringLiteral("[::1]:7001"));
    SimUdpComm v4;
    v4.Initialize("127.0.0.1", 7002, nullptr, 0, 0);
    EXPECT_EQ(v4.GetLocalAddress(), QStringLiteral("127.0.0.1:7002"));
}

} // namespace
