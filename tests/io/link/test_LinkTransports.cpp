#include "LinkTestPorts.h"
#include "io/link/LinkTransportFactory.h"

#include <QByteArray>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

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

// The blocking wait a receive uses: nothing to read runs out the time, a message ends the wait
// as soon as it is there (and it is then read whole), and a TCP peer that closed ends it too, so
// the next read hears of the close.
class TransportWait : public ::testing::TestWithParam<bool>
{
};

TEST_P(TransportWait, endsWhenBytesArriveOrThePeerCloses_elseRunsOutTheTime)
{
    const bool tcp = GetParam();
    TransportPair pair(tcp);
    ASSERT_TRUE(pair.open);
    Transport* server = pair.server.get();
    Transport* client = pair.client.get();
    if (!tcp) { // a serving datagram side learns its peer from the first datagram
        ASSERT_EQ(client->Write(reinterpret_cast<const uint8_t*>("hi"), 2), 2);
        ASSERT_EQ(ReadAll(*server, *client, 2), "hi");
    }
    EXPECT_FALSE(server->WaitReadable(20));

    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        client->Write(reinterpret_cast<const uint8_t*>("late"), 4);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(server->WaitReadable(5000));
    const auto waited = std::chrono::steady_clock::now() - start;
    writer.join();
    EXPECT_LT(waited, std::chrono::seconds(4));
    uint8_t buffer[16];
    EXPECT_EQ(server->Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), 4), QByteArray("late"));

    if (tcp) {
        client->Close();
        EXPECT_TRUE(server->WaitReadable(5000));
        EXPECT_TRUE(PollUntil([&] { return server->Read(buffer, sizeof buffer) < 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransportWait, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "tcp" : "udp"; });

} // namespace
