#include "LinkTestPorts.h"
#include "io/link/LinkTransportFactory.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using LinkTestPorts::FreeTcpPort;
using LinkTestPorts::FreeUdpPort;
using LinkTestPorts::PollUntil;

TransportEndpoint Serving(quint16 port)
{
    TransportEndpoint endpoint;
    endpoint.localAddress = "127.0.0.1";
    endpoint.localPort = port;
    endpoint.timeoutMs = 5;
    endpoint.serving = true;
    return endpoint;
}

TransportEndpoint ClientOf(quint16 port)
{
    TransportEndpoint endpoint;
    endpoint.localAddress = "127.0.0.1";
    endpoint.remoteAddress = "127.0.0.1";
    endpoint.remotePort = port;
    endpoint.timeoutMs = 200;
    return endpoint;
}

// Polls the serving side while the other side writes, until the bytes have arrived.
std::string ReadAll(Transport& from, Transport& other, int count)
{
    std::string got;
    PollUntil([&] {
        other.Open();
        uint8_t buffer[256];
        const int n = from.Read(buffer, sizeof buffer);
        if (n > 0)
            got.append(reinterpret_cast<const char*>(buffer), size_t(n));
        return int(got.size()) >= count;
    });
    return got;
}

// A serving and a connecting transport of one kind on a free loopback port, both open.
struct TransportPair
{
    explicit TransportPair(bool tcp)
        : server(CreateLinkTransport(tcp, 0))
        , client(CreateLinkTransport(tcp, 0))
    {
        const quint16 port = tcp ? FreeTcpPort() : FreeUdpPort();
        server->Setup(Serving(port));
        client->Setup(ClientOf(port));
        // Both are polled on every round: the server listens only once it is polled.
        open = PollUntil([&] {
            const bool clientOpen = client->Open() > 0;
            return server->Open() > 0 && clientOpen;
        });
    }
    std::unique_ptr<Transport> server;
    std::unique_ptr<Transport> client;
    bool open = false;
};

TEST(LinkTransports, tcpFlag_choosesStreamOrDatagram)
{
    EXPECT_FALSE(CreateLinkTransport(true, 0)->IsDatagram());
    EXPECT_TRUE(CreateLinkTransport(false, 0)->IsDatagram());
}

TEST(LinkTransports, beforeSetup_answersAsNotOpen)
{
    auto tcp = CreateLinkTransport(true, 0);
    EXPECT_EQ(tcp->Open(), -1);
    EXPECT_EQ(tcp->Available(), -1);
    uint8_t byte = 1;
    EXPECT_EQ(tcp->Write(&byte, 1), 0);
}

TEST(LinkTransports, tcpPair_carriesBytesBothWays)
{
    TransportPair pair(true);
    ASSERT_TRUE(pair.open);
    Transport* server = pair.server.get();
    Transport* client = pair.client.get();
    ASSERT_EQ(client->Write(reinterpret_cast<const uint8_t*>("hello"), 5), 5);
    EXPECT_EQ(ReadAll(*server, *client, 5), "hello");
    ASSERT_EQ(server->Write(reinterpret_cast<const uint8_t*>("back"), 4), 4);
    EXPECT_EQ(ReadAll(*client, *server, 4), "back");
    client->Close();
    EXPECT_TRUE(PollUntil([&] { return server->Open() < 1; }));
}

// The serving side answers whoever spoke last.
TEST(LinkTransports, udpServing_answersLastSender)
{
    TransportPair pair(false);
    ASSERT_TRUE(pair.open);
    Transport* server = pair.server.get();
    Transport* client = pair.client.get();
    ASSERT_EQ(client->Write(reinterpret_cast<const uint8_t*>("ping"), 4), 4);
    ASSERT_TRUE(PollUntil([&] { return server->HasPending(); }));
    EXPECT_EQ(server->Available(), 4);
    EXPECT_EQ(ReadAll(*server, *client, 4), "ping");
    ASSERT_EQ(server->Write(reinterpret_cast<const uint8_t*>("pong"), 4), 4);
    EXPECT_EQ(ReadAll(*client, *server, 4), "pong");
}

TEST(LinkTransports, udpDatagram_isReadWholeOncePerCall)
{
    TransportPair pair(false);
    ASSERT_TRUE(pair.open);
    Transport* server = pair.server.get();
    Transport* client = pair.client.get();
    client->Write(reinterpret_cast<const uint8_t*>("first"), 5);
    client->Write(reinterpret_cast<const uint8_t*>("second"), 6);
    uint8_t buffer[64];
    int first = 0;
    ASSERT_TRUE(PollUntil([&] { return (first = server->Read(buffer, sizeof buffer)) > 0; }));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), first), QByteArray("first"));
    int second = 0;
    ASSERT_TRUE(PollUntil([&] { return (second = server->Read(buffer, sizeof buffer)) > 0; }));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), second), QByteArray("second"));
}

} // namespace
