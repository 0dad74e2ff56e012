// Shared memory and remote data between two processes, each of which loads libQuelt.so with
// dlopen and finds the channel exports by the names model code uses.
#include "../link/LinkTestPorts.h"
#include "QueltLibrary.h"

#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using LinkTestPorts::FreeTcpPort;
using LinkTestPorts::FreeUdpPort;
using LinkTestPorts::PollUntil;

QByteArray Reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

class ChannelsAcrossProcesses : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_quelt.ok) << "missing export " << m_quelt.missing; }

    void TearDown() override
    {
        if (m_peer.state() != QProcess::NotRunning) {
            m_peer.kill();
            m_peer.waitForFinished(5000);
        }
    }

    void StartPeer(const QStringList& arguments)
    {
        m_peer.start(QUELT_CHANNEL_PEER, QStringList { QUELT_LIBRARY } + arguments);
        ASSERT_TRUE(m_peer.waitForStarted(10000));
        ASSERT_TRUE(m_peer.waitForReadyRead(10000)) << m_peer.readAllStandardError().toStdString();
        ASSERT_TRUE(m_peer.readLine().startsWith("ready"));
    }

    void ExpectPeerExits(int code)
    {
        ASSERT_TRUE(m_peer.waitForFinished(15000));
        EXPECT_EQ(m_peer.exitCode(), code) << m_peer.readAllStandardError().toStdString();
    }

    static QByteArray Text(const char* prefix, quint16 port)
    {
        return QByteArray(prefix) + QByteArray::number(port);
    }

    QByteArray ReadRemote(void* channel)
    {
        QByteArray got;
        PollUntil([&] {
            unsigned char buffer[256];
            const int n = m_quelt.RemDataRead(channel, buffer, sizeof buffer);
            if (n > 0)
                got = QByteArray(reinterpret_cast<char*>(buffer), n);
            return n > 0;
        });
        return got;
    }

    // Writes until the transport takes it (a UDP channel binds on its first use).
    int WriteRemote(void* channel, const QByteArray& bytes)
    {
        int written = 0;
        PollUntil([&] {
            written = m_quelt.RemDataWrite(
                channel, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
            return written > 0;
        });
        return written;
    }

    QueltLibrary m_quelt { QUELT_LIBRARY };
    QProcess m_peer;
};

TEST_F(ChannelsAcrossProcesses, sharedMemoryBoxes_carryAMessageAndItsAnswer)
{
    const QByteArray in = "qorv-xproc-in-" + QByteArray::number(getpid());
    const QByteArray out = "qorv-xproc-out-" + QByteArray::number(getpid());
    void* toPeer = m_quelt.SharedMemInit(1, 128, in.constData());
    void* fromPeer = m_quelt.SharedMemInit(1, 128, out.constData());
    ASSERT_EQ(m_quelt.SharedMemIsOpen(toPeer), 1);
    StartPeer({ "shm", in, out, "128" });
    const QByteArray message("between two processes");
    ASSERT_EQ(m_quelt.SharedMemWrite(
                  toPeer, reinterpret_cast<const uint8_t*>(message.constData()), message.size()),
        message.size());
    EXPECT_TRUE(PollUntil([&] { return m_quelt.SharedMemIsWriteAcknowledged(toPeer) == 1; }));
    QByteArray answer;
    PollUntil([&] {
        uint8_t buffer[128];
        const int n = m_quelt.SharedMemRead(fromPeer, buffer, sizeof buffer);
        if (n > 0)
            answer = QByteArray(reinterpret_cast<char*>(buffer), n);
        return n > 0;
    });
    EXPECT_EQ(answer, Reversed(message));
    m_quelt.SharedMemWrite(toPeer, reinterpret_cast<const uint8_t*>("quit"), 4);
    ExpectPeerExits(0);
    m_quelt.SharedMemClear(toPeer);
    m_quelt.SharedMemClear(fromPeer);
}

TEST_F(ChannelsAcrossProcesses, remoteDataOverTcp_clientAndServer)
{
    const QByteArray serverText = Text("127.0.0.1:", FreeTcpPort());
    StartPeer({ "remdata", "0", serverText, "-" });
    const QByteArray clientText = Text("127.0.0.1:", FreeTcpPort());
    void* client = m_quelt.RemDataInit(clientText.constData(), serverText.constData(), 1, 0);
    ASSERT_TRUE(PollUntil([&] { return m_quelt.RemDataIsOpen(client) == 1; }));
    ASSERT_EQ(WriteRemote(client, "over tcp"), 8);
    EXPECT_EQ(ReadRemote(client), Reversed("over tcp"));
    WriteRemote(client, "quit");
    ExpectPeerExits(0);
    m_quelt.RemDataClear(client);
}

TEST_F(ChannelsAcrossProcesses, remoteDataOverUdp_answersTheSender)
{
    const QByteArray peerText = Text("127.0.0.1:", FreeUdpPort());
    StartPeer({ "remdata", "2", peerText, "-" });
    const QByteArray ownText = Text("127.0.0.1:", FreeUdpPort());
    void* channel = m_quelt.RemDataInit(ownText.constData(), peerText.constData(), 2, 0);
    ASSERT_EQ(WriteRemote(channel, "over udp"), 8);
    EXPECT_EQ(ReadRemote(channel), Reversed("over udp"));
    WriteRemote(channel, "quit");
    ExpectPeerExits(0);
    m_quelt.RemDataClear(channel);
}

TEST_F(ChannelsAcrossProcesses, remoteDataOverSharedMemory)
{
    const QByteArray key = "qorv-xproc-remdata-" + QByteArray::number(getpid());
    void* writer = m_quelt.RemDataInit(key.constData(), nullptr, 3, 64);
    ASSERT_EQ(m_quelt.RemDataIsOpen(writer), 1);
    StartPeer({ "remdata-read", "3", "-", key });
    ASSERT_EQ(WriteRemote(writer, "boxed"), 5);
    ExpectPeerExits(0);
    EXPECT_EQ(m_peer.readAllStandardOutput(), QByteArray("boxed"));
    m_quelt.RemDataClear(writer);
}

} // namespace
