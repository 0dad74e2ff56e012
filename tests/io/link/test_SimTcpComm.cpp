#include "LinkTestPorts.h"
#include "io/link/SimTcpComm.h"
#include "io/link/SimTcpCommClient.h"
#include "io/link/SimTcpCommServer.h"
#include "platform/Permissions.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using LinkTestPorts::FreeTcpPort;
using LinkTestPorts::PollUntil;

TEST(SimTcpCommClient, pollsCreateThenConnectThenReportOpen)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    SimTcpCommClient client;
    client.Initialize("127.0.0.1", 0, "127.0.0.1", server.serverPort(), 1000);
    EXPECT_EQ(client.IsPortOpen(true), -1); // socket created
    EXPECT_EQ(client.IsPortOpen(true), -1); // connection made now, reported next
    EXPECT_EQ(client.IsPortOpen(true), 1);
    EXPECT_TRUE(server.waitForNewConnection(1000));
}

TEST(SimTcpCommClient, refusedConnection_answersNotConnectedAndRetries)
{
    SimTcpCommClient client;
    client.Initialize(nullptr, 0, "127.0.0.1", FreeTcpPort(), 200);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(client.IsPortOpen(true), -1);
    EXPECT_EQ(client.Send(reinterpret_cast<const uint8_t*>("x"), 1), 0);
    uint8_t byte = 0;
    EXPECT_EQ(client.Receive(&byte, 1), -1);
    EXPECT_EQ(client.Available(), -1);
}

TEST(SimTcpCommClient, negativeSend_closesAndHoldsOffReconnection)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    SimTcpCommClient client;
    client.Initialize(nullptr, 0, "127.0.0.1", server.serverPort(), 1000);
    ASSERT_TRUE(PollUntil([&] { return client.IsPortOpen(true) == 1; }));
    ASSERT_TRUE(server.waitForNewConnection(1000));
    std::unique_ptr<QTcpSocket> first(server.nextPendingConnection());

    EXPECT_EQ(client.Send(nullptr, -499), 0); // back-off of 500 ms
    EXPECT_EQ(client.IsPortOpen(true), -1);
    EXPECT_EQ(client.IsPortOpen(true), -1);
    EXPECT_FALSE(server.waitForNewConnection(0)) << "reconnected within the back-off";
    // Once the back-off has passed, the client connects again by itself.
    EXPECT_TRUE(PollUntil([&] { return client.IsPortOpen(true) == 1; }));
    EXPECT_TRUE(server.waitForNewConnection(1000));
}

TEST(SimTcpCommClient, sendOfNothing_answers0WithoutPolling)
{
    SimTcpCommServer server;
    const quint16 port = FreeTcpPort();
    server.Initialize("127.0.0.1", port, nullptr, 0, 50);
    EXPECT_EQ(server.Send(reinterpret_cast<const uint8_t*>("x"), 0), 0);
    // Not polled, so not listening: a client is refused.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(probe.waitForConnected(500));
}

TEST(SimTcpCommClient, localAddressWithoutSocket_namesTheConfiguredPort)
{
    SimTcpCommClient client;
    client.Initialize("127.0.0.1", 4711, "127.0.0.1", 1, 100);
    EXPECT_EQ(client.GetLocalAddress(), QStringLiteral("null:4711"));
    EXPECT_EQ(client.GetLocalIP(), QStringLiteral("null"));
}

struct RemoteAddressCase
{
    const char* text;
    int count;
    uint8_t bytes[16];
};

class TcpRemoteAddress : public ::testing::TestWithParam<RemoteAddressCase>
{
};

TEST_P(TcpRemoteAddress, isWrittenInItsByteForm)
{
    SimTcpCommClient client;
    client.Initialize(nullptr, 0, GetParam().text, 5000, 100);
    uint8_t bytes[16] = {};
    uint16_t port = 0;
    ASSERT_EQ(client.GetRemoteAddress(bytes, &port), GetParam().count);
    EXPECT_EQ(port, 5000);
    if (GetParam().count == 4) {
        uint32_t expected = 0;
        std::memcpy(&expected, GetParam().bytes, 4); // the value, first octet most significant
        uint32_t got = 0;
        std::memcpy(&got, bytes, 4);
        EXPECT_EQ(got, expected);
    } else {
        EXPECT_EQ(0, std::memcmp(bytes, GetParam().bytes, 16));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, TcpRemoteAddress,
    ::testing::Values(
        // 192.168.1.20 as the 32-bit value 0xC0A80114 in machine order
        RemoteAddressCase { "192.168.1.20", 4, { 0x14, 0x01, 0xA8, 0xC0 } },
        RemoteAddressCase { nullptr, 4, { 0, 0, 0, 0 } },
        RemoteAddressCase {
            "fe80::1", 16, { 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } }));

TEST(SimTcpCommServer, refusesSecondClient_untilTheFirstLeaves)
{
    const quint16 port = FreeTcpPort();
    SimTcpCommServer server;
    server.Initialize("127.0.0.1", port, nullptr, 0, 50);
    auto first = std::make_unique<QTcpSocket>();
    EXPECT_EQ(server.IsPortOpen(true), -1); // listening now, nobody yet
    first->connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(first->waitForConnected(1000));
    ASSERT_TRUE(PollUntil([&] { return server.IsPortOpen(true) == 1; }));

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(second.waitForConnected(500)) << "second client accepted";
    EXPECT_EQ(server.IsPortOpen(true), 1);

    first->disconnectFromHost();
    first.reset();
    // The next polls drop the closed connection and listen again.
    ASSERT_TRUE(PollUntil([&] { return server.IsPortOpen(true) == -1; }));
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(third.waitForConnected(1000));
    EXPECT_TRUE(PollUntil([&] { return server.IsPortOpen(true) == 1; }));
    const QByteArray hello("hello");
    third.write(hello);
    third.waitForBytesWritten(1000);
    uint8_t buffer[16] = {};
    ASSERT_TRUE(PollUntil([&] { return server.Available() >= hello.size(); }));
    EXPECT_EQ(server.Receive(buffer, sizeof buffer), hello.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), hello.size()), hello);
}

TEST(SimTcpCommServer, withConfiguredPeer_refusesConnectionsFromOtherAddresses)
{
    const quint16 port = FreeTcpPort();
    SimTcpCommServer server;
    server.Initialize("127.0.0.1", port, "127.0.0.2", 0, 50);
    EXPECT_EQ(server.IsPortOpen(true), -1);

    QTcpSocket stranger;
    stranger.bind(QHostAddress("127.0.0.1"), 0);
    stranger.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(stranger.waitForConnected(1000)); // the system accepts; the server drops it
    EXPECT_EQ(server.IsPortOpen(true), -1);
    EXPECT_TRUE(PollUntil([&] {
        stranger.waitForReadyRead(0);
        return stranger.state() == QAbstractSocket::UnconnectedState;
    }));

    QTcpSocket peer;
    peer.bind(QHostAddress("127.0.0.2"), 0);
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(peer.waitForConnected(1000));
    EXPECT_TRUE(PollUntil([&] { return server.IsPortOpen(true) == 1; }));
}

TEST(SimTcpComm, facadeForwardsToServerOrClient)
{
    const quint16 port = FreeTcpPort();
    SimTcpComm server;
    server.Initialize("127.0.0.1", port, nullptr, 0, 50, true);
    SimTcpComm client;
    client.Initialize(nullptr, 0, "127.0.0.1", port, 1000, false);
    EXPECT_TRUE(server.IsServer());
    EXPECT_FALSE(client.IsServer());
    ASSERT_TRUE(PollUntil([&] {
        server.IsPortOpen(true);
        return client.IsPortOpen(true) == 1 && server.IsPortOpen(true) == 1;
    }));
    const uint8_t data[3] = { 1, 2, 3 };
    EXPECT_EQ(client.Send(data, 3), 3);
    ASSERT_TRUE(PollUntil([&] { return server.Available() == 3; }));
    uint8_t peeked[3] = {};
    EXPECT_EQ(server.Peek(peeked, 3), 3);
    EXPECT_EQ(server.RecvAll(), QByteArray("\x01\x02\x03", 3));
}

TEST(SimTcpComm, deniedPermission_leavesTheFacadeUsable)
{
    QorvPlatform::SetPermissionAnswerForTests(false);
    SimTcpComm facade;
    QorvPlatform::SetPermissionAnswerForTests(true);
    facade.Initialize(nullptr, 0, "127.0.0.1", FreeTcpPort(), 100, false);
    EXPECT_EQ(facade.IsPortOpen(true), -1);
}

} // namespace
