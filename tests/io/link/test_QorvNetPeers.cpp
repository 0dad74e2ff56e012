// Two-process exchanges over loopback: this test's link against a peer in another process,
// either our own peer program or an independent Node.js peer (its own net, dgram and chacha20).
#include "LinkTestFrames.h"
#include "LinkTestPorts.h"
#include "io/link/QorvNet.h"

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using LinkTestFrames::Pattern;
using LinkTestPorts::PollUntil;

// Runs a QorvNet link in the test process against a peer in a second process and checks what comes
// back for each combination of peer program, protocol, cipher and connecting side. SetUp brings up
// both ends and returns only once they are connected, so a test body can send at once. The bodies
// go through Send, which fills the link's own buffer, and Receive, which polls until a message
// arrives. TearDown ends a peer that is still running, so no process outlives its test.
constexpr uint8_t kChunkedType = 100;
// The message type tells the peer what to do: a burst comes back twice, a reverse message comes
// back turned around, and quit makes the process exit. The other types used here come back once,
// with type and payload unchanged.
constexpr uint8_t kBurstType = 0xFE;
constexpr uint8_t kReverseType = 0xFD;
constexpr uint8_t kQuitType = 0xFF;
const char* const kKey = "shared link key";

struct PeerCase
{
    bool node;
    bool tcp;
    int cipher;
    bool peerServes;
};

// Builds a test name that is distinct for each case, as gtest requires: { false, true, 2, true }
// becomes cpp_tcp_cipher2_peerServes.
std::string CaseName(const ::testing::TestParamInfo<PeerCase>& info)
{
    const PeerCase& c = info.param;
    return std::string(c.node ? "node" : "cpp") + (c.tcp ? "_tcp" : "_udp") + "_cipher"
        + std::to_string(c.cipher) + (c.peerServes ? "_peerServes" : "_peerConnects");
}

class LinkPeers : public ::testing::TestWithParam<PeerCase>
{
protected:
    void SetUp() override
    {
        const PeerCase& c = GetParam();
        if (c.node && !QFile::exists("/usr/bin/node"))
            GTEST_SKIP() << "Node.js is not installed";
        m_port = c.tcp ? LinkTestPorts::FreeTcpPort() : LinkTestPorts::FreeUdpPort();
        m_link = std::make_unique<QorvNet>(c.cipher, QString::fromLatin1(kKey), c.tcp, 0);
        if (c.peerServes) {
            // A serving peer has to be listening before the link connects, so its "ready" line is
            // awaited before InitClient.
            StartPeer("server");
            ASSERT_TRUE(m_peer.waitForReadyRead(10000)) << PeerErrors();
            ASSERT_TRUE(m_peer.readLine().startsWith("ready"));
            m_link->InitClient(0, "127.0.0.1", m_port, 2000);
            ASSERT_EQ(m_link->WaitForConnection(10000), 1) << PeerErrors();
        } else {
            // Here the order is the reverse: the link listens first, then the peer starts and
            // connects.
            m_link->InitServer("127.0.0.1", m_port, 20);
            StartPeer("client");
            // The connecting peer's greeting proves the link is up. It must also be consumed here,
            // or a test's first Receive would return it instead of the answer.
            uint8_t type = 0;
            ASSERT_EQ(Receive(&type), QByteArray("hello")) << PeerErrors();
            ASSERT_EQ(type, 1);
        }
    }

    void TearDown() override
    {
        // gtest also calls this after a skipped or failed SetUp, when the peer may never have
        // started.
        if (m_peer.state() != QProcess::NotRunning) {
            m_peer.kill();
            m_peer.waitForFinished(5000);
        }
    }

    void StartPeer(const char* role)
    {
        const PeerCase& c = GetParam();
        // Both ends must get the same protocol, port, cipher and key; the peer takes them as
        // positional arguments after its role.
        QStringList arguments { role, c.tcp ? "tcp" : "udp", QString::number(m_port),
            QString::number(c.cipher), kKey };
        if (c.node)
            m_peer.start("/usr/bin/node", QStringList { QORVNET_NODE_PEER } + arguments);
        else
            m_peer.start(QORVNET_PEER, arguments);
        ASSERT_TRUE(m_peer.waitForStarted(10000));
    }

    std::string PeerErrors() { return m_peer.readAllStandardError().toStdString(); }

    int64_t Send(uint8_t type, const QByteArray& payload)
    {
        std::memcpy(m_link->SendBuf(payload.size()), payload.constData(), size_t(payload.size()));
        return m_link->SendData(type, payload.size(), type == kChunkedType ? 100 : 0);
    }

    // Waits up to 30 seconds for a message. On timeout it returns an empty array and leaves *type
    // as it was, so callers compare the payload first.
    QByteArray Receive(uint8_t* type = nullptr)
    {
        QByteArray message;
        PollUntil(
            [&] {
                uint8_t got = 0;
                uint8_t* payload = nullptr;
                const int64_t length = m_link->RecvData(got, payload);
                // Zero or less means no message yet. It must not reach QByteArray, which takes a
                // negative size as a request to measure a C string.
                if (length <= 0)
                    return false;
                message = QByteArray(reinterpret_cast<const char*>(payload), int(length));
                if (type)
                    *type = got;
                return true;
            },
            30000);
        return message;
    }

    void ExpectEcho(uint8_t type, const QByteArray& payload)
    {
        ASSERT_EQ(Send(type, payload), payload.size()) << PeerErrors();
        uint8_t got = 0;
        const QByteArray echo = Receive(&got);
        ASSERT_EQ(echo.size(), payload.size()) << PeerErrors();
        EXPECT_TRUE(echo == payload) << "payload of " << payload.size() << " bytes changed";
        EXPECT_EQ(got, type);
    }

    quint16 m_port = 0;
    std::unique_ptr<QorvNet> m_link;
    QProcess m_peer;
};

// The peer reads the plaintext: with a wrong key, cipher or byte layout the answer differs.
TEST_P(LinkPeers, peerReadsOurPlaintext)
{
    const QByteArray message("The peer turns this text around.");
    ASSERT_EQ(Send(kReverseType, message), message.size());
    QByteArray expected = message;
    std::reverse(expected.begin(), expected.end());
    uint8_t type = 0;
    EXPECT_EQ(Receive(&type), expected) << PeerErrors();
    EXPECT_EQ(type, kReverseType);
}

TEST_P(LinkPeers, exchangesMessagesOfEverySize)
{
    ExpectEcho(7, "Z");
    ExpectEcho(kChunkedType, Pattern(300)); // both directions in chunks of 100
    if (GetParam().tcp) {
        ExpectEcho(8, Pattern(100000, 4)); // type 3: on the helper threads, in small slices
        ExpectEcho(8, Pattern(400000, 2)); // type 3: on the helper threads, in a single batch
    }
    // 100000 bytes exceed what one UDP datagram can carry (65507 over IPv4), so this message has
    // to cross in several.
    const int large = GetParam().tcp ? 5000000 : 100000;
    ExpectEcho(8, Pattern(large, 3));
}

TEST_P(LinkPeers, backToBackMessages_arriveWholeAndInOrder)
{
    // Lengths that are multiples of 8 keep an Ascon link in step whatever the order in which
    // the two ends process their messages.
    const QByteArray first = Pattern(16, 1);
    const QByteArray second = Pattern(24, 2);
    ASSERT_EQ(Send(9, first), first.size());
    ASSERT_EQ(Send(10, second), second.size());
    uint8_t type = 0;
    EXPECT_EQ(Receive(&type), first) << PeerErrors();
    EXPECT_EQ(type, 9);
    EXPECT_EQ(Receive(&type), second) << PeerErrors();
    EXPECT_EQ(type, 10);
    // And the other way: the peer answers one message with two sent without a pause.
    const QByteArray burst = Pattern(40, 5);
    ASSERT_EQ(Send(kBurstType, burst), burst.size());
    EXPECT_EQ(Receive(&type), burst) << PeerErrors();
    EXPECT_EQ(Receive(&type), burst) << PeerErrors();
    EXPECT_EQ(type, kBurstType);
}

TEST_P(LinkPeers, quitMessage_endsThePeerCleanly)
{
    ASSERT_EQ(Send(kQuitType, "bye"), 3);
    // The peer has to exit by itself here; a kill in TearDown would hide a peer that ignores the
    // message.
    ASSERT_TRUE(m_peer.waitForFinished(10000));
    EXPECT_EQ(m_peer.exitCode(), 0) << PeerErrors();
}

std::vector<PeerCase> AllCases()
{
    // Our own peer runs with all four ciphers, giving 2 x 4 x 2 = 16 cases; the Node.js peer runs
    // with ciphers 0 and 3 only, giving 8 more.
    std::vector<PeerCase> cases;
    for (bool node : { false, true })
        for (bool tcp : { true, false })
            for (int cipher : { 0, 1, 2, 3 })
                for (bool peerServes : { true, false })
                    if (!node || cipher == 0 || cipher == 3)
                        cases.push_back(PeerCase { node, tcp, cipher, peerServes });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Loopback, LinkPeers, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace
