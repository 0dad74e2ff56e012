#include "../link/LinkTestPorts.h"
#include "io/exports/SimQorvNetExports.h"
#include "io/exports/SimSharedMemExports.h"
#include "io/exports/SimTcpCommExports.h"
#include "io/exports/SimUdpCommExports.h"
#include "io/link/QorvNet.h"
#include "io/link/crypto/LinkCipherDefaults.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using LinkTestPorts::FreeTcpPort;
using LinkTestPorts::FreeUdpPort;
using LinkTestPorts::PollUntil;

TEST(LinkExports, headerSize_is12ForAnyHandle)
{
    EXPECT_EQ(SimQorvNet_HeaderSize(nullptr), 12);
    int dummy = 0;
    EXPECT_EQ(SimQorvNet_HeaderSize(&dummy), 12);
}

TEST(LinkExports, clearCallsAcceptNull)
{
    SimQorvNet_Clear(nullptr);
    SimTcpCommClient_Clear(nullptr);
    SimTcpCommServer_Clear(nullptr);
    SimUdpComm_Clear(nullptr);
    SimSharedMem_Clear(nullptr);
    SimRemData_Clear(nullptr);
}

TEST(LinkExports, localAddressOfUnboundClient_isCutToTheCapacity)
{
    void* client = SimTcpCommClient_Init("127.0.0.1", 4711, "127.0.0.1", 1, 100);
    char text[8];
    std::memset(text, 'x', sizeof text);
    SimTcpCommClient_GetLocalAddress(client, text, 5);
    EXPECT_STREQ(text, "null");
    EXPECT_EQ(text[5], 'x');
    SimTcpCommClient_GetLocalAddress(client, text, 0); // nothing written
    EXPECT_STREQ(text, "null");
    SimTcpCommClient_GetLocalIP(client, text, sizeof text);
    EXPECT_STREQ(text, "null");
    SimTcpCommClient_Clear(client);
}

// An empty (null) key text forms a key of 32 fill bytes, the same key as a text of 32 fill
// characters.
TEST(LinkExports, nullKeyText_keysTheCipherWithFillBytes)
{
    const quint16 port = FreeUdpPort();
    void* receiver = SimQorvNet_Init(1, nullptr, 0);
    SimQorvNet_InitServer(receiver, "127.0.0.1", port, 10);
    const QString fill(32, QChar(LinkCipherDefaults::kKeyFillByte));
    QorvNet sender(1, fill, false, 0);
    sender.InitClient(0, "127.0.0.1", port, 100);
    std::memcpy(sender.SendBuf(5), "plain", 5);
    ASSERT_EQ(sender.SendData(4, 5, 0), 5);
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    int64_t length = 0;
    ASSERT_TRUE(
        PollUntil([&] { return (length = SimQorvNet_RecvData(receiver, &type, &payload)) > 0; }));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(payload), 5), QByteArray("plain"));
    EXPECT_EQ(type, 4);
    SimQorvNet_Clear(receiver);
}

TEST(LinkExports, framedLinkFamily_exchangesOverTcp)
{
    const quint16 port = FreeTcpPort();
    void* server = SimQorvNet_Init(3, "k", 1);
    void* client = SimQorvNet_Init(3, "k", 1);
    SimQorvNet_InitServer(server, "127.0.0.1", port, 10);
    SimQorvNet_InitClient(client, 0, "127.0.0.1", port, 1000);
    EXPECT_EQ(SimQorvNet_IsTcp(client), 1);
    ASSERT_TRUE(PollUntil([&] { return SimQorvNet_IsConnected(server) == 1; }));
    EXPECT_EQ(SimQorvNet_WaitForConnection(client, 1000), 1);
    uint8_t* out = SimQorvNet_SendBuf1(client, 3000);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(SimQorvNet_SendBuf(client), out);
    EXPECT_GE(SimQorvNet_SendBufSize(client), 3000);
    for (int i = 0; i < 3000; ++i)
        out[i] = uint8_t(i * 7);
    EXPECT_EQ(SimQorvNet_SendData(client, 0x1FF, 3000), 3000); // only the low 8 type bits count
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    int64_t length = 0;
    ASSERT_TRUE(
        PollUntil([&] { return (length = SimQorvNet_RecvData(server, &type, &payload)) > 0; }));
    EXPECT_EQ(length, 3000);
    EXPECT_EQ(type, 0xFF);
    EXPECT_EQ(std::memcmp(payload, out, 3000), 0);
    EXPECT_EQ(SimQorvNet_SendPrevData(client), 3000);
    EXPECT_NE(SimQorvNet_RecvBuf1(server, 10000), nullptr);
    EXPECT_GE(SimQorvNet_RecvBufSize(server), 10000);
    SimQorvNet_ResetRecvFlags(server);
    EXPECT_GE(SimQorvNet_FlushRecvBuf(server), -1);
    SimQorvNet_Clear(client);
    SimQorvNet_Clear(server);
}

TEST(LinkExports, tcpFamilies_connectAndExchange)
{
    const quint16 port = FreeTcpPort();
    void* server = SimTcpCommServer_Init("127.0.0.1", port, nullptr, 0, 20);
    void* client = SimTcpCommClient_Init(nullptr, 0, "127.0.0.1", port, 1000);
    ASSERT_TRUE(PollUntil([&] {
        SimTcpCommServer_IsPortOpen(server);
        return SimTcpCommClient_IsPortOpen(client) == 1 && SimTcpCommServer_IsPortOpen(server) == 1;
    }));
    const uint8_t data[4] = { 9, 8, 7, 6 };
    EXPECT_EQ(SimTcpCommClient_Send(client, data, 4), 4);
    ASSERT_TRUE(PollUntil([&] { return SimTcpCommServer_Available(server) == 4; }));
    uint8_t got[8] = {};
    EXPECT_EQ(SimTcpCommServer_Receive(server, got, sizeof got), 4);
    EXPECT_EQ(std::memcmp(got, data, 4), 0);
    EXPECT_EQ(SimTcpCommServer_Send(server, data, 2), 2);
    ASSERT_TRUE(PollUntil([&] { return SimTcpCommClient_Available(client) == 2; }));
    EXPECT_EQ(SimTcpCommClient_Receive(client, got, sizeof got), 2);
    uint8_t address[16] = {};
    uint16_t remotePort = 0;
    EXPECT_EQ(SimTcpCommClient_GetRemoteAddress(client, address, &remotePort), 4);
    EXPECT_EQ(remotePort, port);
    EXPECT_EQ(SimTcpCommServer_GetRemoteAddress(server, address, &remotePort), 4);
    char text[64];
    SimTcpCommServer_GetLocalIP(server, text, sizeof text);
    EXPECT_STREQ(text, "127.0.0.1");
    SimTcpCommServer_GetLocalAddress(server, text, sizeof text);
    EXPECT_EQ(std::string(text), "127.0.0.1:" + std::to_string(port));
    SimTcpCommClient_Clear(client);
    SimTcpCommServer_Clear(server);
}

TEST(LinkExports, udpFamily_sendsToAddressBytesAndLatches)
{
    const quint16 serverPort = FreeUdpPort();
    void* server = SimUdpComm_Init("127.0.0.1", serverPort, nullptr, 0);
    void* client = SimUdpComm_Init("127.0.0.1", 0, nullptr, 0);
    EXPECT_EQ(SimUdpComm_IsPortOpen(server), 0); // binds
    EXPECT_EQ(SimUdpComm_IsPortOpen(server), 1);
    SimUdpComm_IsPortOpen(client);
    const quint32 loopback = 0x7F000001u;
    uint8_t address[16] = {};
    std::memcpy(address, &loopback, 4);
    EXPECT_EQ(SimUdpComm_Send(client, reinterpret_cast<const uint8_t*>("ping"), 4, address, 0,
                  0x10000 | serverPort),
        4); // only the low 16 port bits count
    uint8_t got[16] = {};
    uint8_t from[16] = {};
    uint16_t fromPort = 0;
    ASSERT_TRUE(PollUntil([&] { return SimUdpComm_Available(server) == 4; }));
    EXPECT_EQ(SimUdpComm_Receive(server, got, sizeof got, from, 0, &fromPort, 0, 1), 4);
    EXPECT_NE(fromPort, 0);
    EXPECT_EQ(
        SimUdpComm_Send(server, reinterpret_cast<const uint8_t*>("pong"), 4, nullptr, 0, 0), 4);
    ASSERT_TRUE(PollUntil([&] { return SimUdpComm_Available(client) == 4; }));
    EXPECT_EQ(SimUdpComm_Receive(client, got, sizeof got, nullptr, 0, nullptr, 0, 0), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(got), 4), QByteArray("pong"));
    char text[32];
    SimUdpComm_GetLocalAddress(server, text, sizeof text);
    EXPECT_EQ(std::string(text), "127.0.0.1:" + std::to_string(serverPort));
    SimUdpComm_Clear(client);
    SimUdpComm_Clear(server);
}

} // namespace
