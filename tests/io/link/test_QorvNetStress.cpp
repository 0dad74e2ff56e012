// Several links at once, each end on its own thread: links share no state, so every pair
// exchanges its chunked, enciphered messages intact (run under ThreadSanitizer as well).
#include "LinkTestFrames.h"
#include "LinkTestPorts.h"
#include "io/link/QorvNet.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

using LinkTestFrames::Pattern;

constexpr int kMessages = 60;
constexpr int kChunk = 1000;

// Waits for one message until stopped or, for a client, until a generous bound passes.
bool ReceiveOne(
    QorvNet& link, QByteArray& message, const std::atomic<bool>& stop, int64_t boundMs = INT64_MAX)
{
    const int64_t start = QorvNet::GetElapsedTime();
    while (!stop && QorvNet::GetElapsedTime() - start < boundMs) {
        uint8_t type = 0;
        uint8_t* payload = nullptr;
        const int64_t length = link.RecvData(type, payload);
        if (length > 0) {
            message = QByteArray(reinterpret_cast<const char*>(payload), int(length));
            return true;
        }
        QorvNet::Sleep(1);
    }
    return false;
}

void EchoServer(
    int cipher, bool tcp, quint16 port, std::promise<void>& ready, const std::atomic<bool>& stop)
{
    QorvNet link(cipher, "stress", tcp, 0);
    link.InitServer("127.0.0.1", port, 5);
    ready.set_value();
    QByteArray message;
    while (ReceiveOne(link, message, stop)) {
        std::memcpy(link.SendBuf(message.size()), message.constData(), size_t(message.size()));
        if (link.SendData(2, message.size(), kChunk) != message.size())
            std::fprintf(stderr, "echo server (cipher %d, %s): reply of %d bytes failed\n", cipher,
                tcp ? "tcp" : "udp", message.size());
    }
}

// Answers how many of its messages came back unchanged.
int Client(int cipher, bool tcp, quint16 port, const std::atomic<bool>& stop)
{
    QorvNet link(cipher, "stress", tcp, 0);
    link.InitClient(0, "127.0.0.1", port, 2000);
    if (link.WaitForConnection(10000) != 1)
        return -1;
    int intact = 0;
    for (int i = 0; i < kMessages; ++i) {
        // Multiples of 8 keep Ascon in step; sizes from one to several chunks.
        const QByteArray message = Pattern(8 * (1 + (i * 97 + cipher * 13) % 600), i + cipher);
        std::memcpy(link.SendBuf(message.size()), message.constData(), size_t(message.size()));
        if (link.SendData(1, message.size(), kChunk) != message.size()) {
            std::fprintf(stderr, "client (cipher %d, %s): message %d of %d bytes failed\n", cipher,
                tcp ? "tcp" : "udp", i, message.size());
            continue;
        }
        QByteArray echo;
        if (ReceiveOne(link, echo, stop, 20000) && echo == message)
            ++intact;
    }
    return intact;
}

TEST(QorvNetStress, parallelLinksOnTheirOwnThreads_keepEveryMessageIntact)
{
    std::atomic<bool> stop { false };
    std::vector<std::future<void>> servers;
    std::vector<std::future<int>> clients;
    std::vector<std::promise<void>> ready(8);
    int index = 0;
    for (bool tcp : { true, false }) {
        for (int cipher = 0; cipher < 4; ++cipher, ++index) {
            const quint16 port = tcp ? LinkTestPorts::FreeTcpPort() : LinkTestPorts::FreeUdpPort();
            std::promise<void>& serverReady = ready[size_t(index)];
            servers.push_back(std::async(std::launch::async,
                [&, cipher, tcp, port] { EchoServer(cipher, tcp, port, serverReady, stop); }));
            serverReady.get_future().wait();
            clients.push_back(std::async(std::launch::async,
                [&, cipher, tcp, port] { return Client(cipher, tcp, port, stop); }));
        }
    }
    for (auto& client : clients)
        EXPECT_EQ(client.get(), kMessages);
    stop = true;
    for (auto& server : servers)
        server.get();
}

} // namespace
