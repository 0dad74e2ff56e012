/*
 * Runs SimRemoteData over loopback and shared memory, with the third constructor argument choosing
 * the transport: 0 a TCP server, 1 a TCP client, a negative number UDP and 3 shared memory. The
 * network cases take reserved ports, call IsOpen until the link is up, and only then exchange
 * bytes. ReadWhenThere covers the delay between a write on one side and its arrival on the other.
 */
#include "../link/LinkTestPorts.h"
#include "io/channels/SimRemoteData.h"

#include <QTcpSocket>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using LinkTestPorts::FreeTcpPort;
using LinkTestPorts::FreeUdpPort;
using LinkTestPorts::PollUntil;

const QHostAddress kLoopback(QHostAddress::LocalHost);

// Polls until one Read gives bytes and returns just those, at most 256. Answers of 0 and below
// both mean another try; if PollUntil's time runs out the result is empty, so the comparison in
// the test fails.
QByteArray ReadWhenThere(SimRemoteData& channel)
{
    QByteArray got;
    PollUntil([&] {
        uint8_t buffer[256];
        const int n = channel.Read(buffer, sizeof buffer);
        if (n > 0)
            got = QByteArray(reinterpret_cast<char*>(buffer), n);
        return n > 0;
    });
    return got;
}

TEST(SimRemoteData, addressTexts_splitAtTheLastColon)
{
    SimRemoteData server("0.0.0.0:5000", "10.1.2.3:77", 0, 0);
    EXPECT_EQ(server.LocalHost(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(server.LocalPort(), 5000);
    EXPECT_EQ(server.RemoteHost(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(server.RemotePort(), 77);
    SimRemoteData defaults(nullptr, nullptr, 0, 0);
    EXPECT_EQ(defaults.LocalHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(defaults.LocalPort(), SimRemoteData::kDefaultLocalPort);
    // The two sides treat a missing port differently: the local one falls back to the default,
    // while the remote text "none", which is no number, gives 0.
    SimRemoteData noPort(":x", "host:none", 2, 0);
    EXPECT_EQ(noPort.LocalHost(), QStringLiteral(":x")); // a leading colon does not split
    EXPECT_EQ(noPort.LocalPort(), SimRemoteData::kDefaultLocalPort);
    EXPECT_EQ(noPort.RemotePort(), 0);
}

TEST(SimRemoteData, tcpServerOnTheAnyAddress_listensOnEveryAddress)
{
    const quint16 port = FreeTcpPort();
    const QByteArray local = "0.0.0.0:" + QByteArray::number(port);
    SimRemoteData server(local.constData(), nullptr, 0, 0);
    EXPECT_EQ(server.IsOpen(), -1); // listening now
    QTcpSocket client;
    client.connectToHost(QHostAddress("127.0.0.2"), port); // not the loopback address itself
    ASSERT_TRUE(client.waitForConnected(1000));
    ASSERT_TRUE(PollUntil([&] { return server.IsOpen() == 1; }));
    client.write("over tcp");
    client.waitForBytesWritten(1000);
    EXPECT_EQ(ReadWhenThere(server), QByteArray("over tcp"));
    EXPECT_EQ(server.Write(reinterpret_cast<const uint8_t*>("back"), 4), 4);
    ASSERT_TRUE(client.waitForReadyRead(2000));
    EXPECT_EQ(client.readAll(), QByteArray("back"));
}

TEST(SimRemoteData, tcpClientAndServerChannels_talk)
{
    const QByteArray serverText = "127.0.0.1:" + QByteArray::number(FreeTcpPort());
    const QByteArray clientText = "127.0.0.1:" + QByteArray::number(FreeTcpPort());
    SimRemoteData server(serverText.constData(), nullptr, 0, 0);
    SimRemoteData client(clientText.constData(), serverText.constData(), 1, 0);
    ASSERT_TRUE(PollUntil([&] {
        // Called on its own because && skips the server's IsOpen while the client is not open yet,
        // and the server would then go unpolled.
        server.IsOpen();
        return client.IsOpen() == 1 && server.IsOpen() == 1;
    }));
    EXPECT_EQ(client.Write(reinterpret_cast<const uint8_t*>("ask"), 3), 3);
    EXPECT_EQ(ReadWhenThere(server), QByteArray("ask"));
}

TEST(SimRemoteData, negativeKind_buildsUdpThatAnswersItsFirstSender)
{
    const quint16 port = FreeUdpPort();
    const QByteArray local = "127.0.0.1:" + QByteArray::number(port);
    SimRemoteData channel(local.constData(), nullptr, -1, 0);
    // Binding happens in this call, so it must come before the datagram is sent; the next call
    // reports the open channel.
    EXPECT_EQ(channel.IsOpen(), 0); // binds
    EXPECT_EQ(channel.IsOpen(), 1);
    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(kLoopback, 0));
    sender.writeDatagram("hi", kLoopback, port);
    // The channel was given no remote text, so it has nowhere to send until this read has shown it
    // a sender. Write must stay after it.
    EXPECT_EQ(ReadWhenThere(channel), QByteArray("hi"));
    EXPECT_EQ(channel.Write(reinterpret_cast<const uint8_t*>("reply"), 5), 5);
    ASSERT_TRUE(PollUntil([&] { return sender.hasPendingDatagrams(); }));
    QByteArray datagram(int(sender.pendingDatagramSize()), '\0');
    sender.readDatagram(datagram.data(), datagram.size());
    EXPECT_EQ(datagram, QByteArray("reply"));
}

TEST(SimRemoteData, sharedMemoryKind_createsWithTheLocalAndAttachesWithTheRemoteText)
{
    // The process id keeps test runs at the same time out of each other's segment.
    const QByteArray key = "qorv-remdata-" + QByteArray::number(getpid());
    SimRemoteData writer(key.constData(), nullptr, 3, 64);
    SimRemoteData reader(nullptr, key.constData(), 3, 64);
    // The writer opens first, because it creates the segment that the reader attaches to.
    ASSERT_EQ(writer.IsOpen(), 1);
    ASSERT_EQ(reader.IsOpen(), 1);
    EXPECT_EQ(writer.Write(reinterpret_cast<const uint8_t*>("box"), 3), 3);
    EXPECT_EQ(ReadWhenThere(reader), QByteArray("box"));
}

TEST(SimRemoteData, closedTransport_readsAndWritesNothing)
{
    // Nothing listens on the reserved port, so the client never connects, and both calls answer 0
    // rather than an error.
    SimRemoteData client(
        "127.0.0.1:0", ("127.0.0.1:" + QByteArray::number(FreeTcpPort())).constData(), 1, 0);
    uint8_t buffer[4];
    EXPECT_EQ(client.Write(reinterpret_cast<const uint8_t*>("x"), 1), 0);
    EXPECT_EQ(client.Read(buffer, 4), 0);
}

} // namespace
