// The BLE client against the stand-in helper over loopback. The test thread is the model thread:
// it calls Process as model code would, one step at a time, and reads what the stand-in recorded
// of the messages it received.
#include "CoreTestSupport.h"
#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"
#include "app/devices/ble/SimBleClient.h"
#include "app/devices/ble/logic/BleLinkMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;
const QString kKey = "sixteen-char-key";

bool PortFree(int type, uint16_t port)
{
    const int s = ::socket(AF_INET, type, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return free;
}

// A port whose number and the next are free for TCP and UDP.
int FreePortPair()
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const uint16_t port = uint16_t(20000 + QRandomGenerator::global()->bounded(30000));
        if (PortFree(SOCK_STREAM, port) && PortFree(SOCK_STREAM, port + 1)
            && PortFree(SOCK_DGRAM, port) && PortFree(SOCK_DGRAM, port + 1))
            return port;
    }
    return 0;
}

QStringList Messages()
{
    QStringList texts;
    for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
        texts << QString::number(message.level) + " " + message.text;
    return texts;
}

class BleClient : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath("base"));
        ASSERT_TRUE(QDir(m_root.path()).mkpath("project/bin"));
        CoreTest::FakeMainWindow& window = CoreTest::MainWindow();
        m_oldProject = window.m_project;
        m_oldBin = window.m_bin;
        window.m_project = Path("project");
        window.m_bin = Path("project/bin");
        QORVSettings::Initialize(nullptr, Path("base"), Path("base"), true);
        m_oldBase = QORVSettings::Inst()->m_baseFolder;
        QORVSettings::Inst()->m_baseFolder = Path("base");
        InstallHelper(Path("base/qorv_ble"));
        qputenv("QORV_BLE_RECORD", Path("record.txt").toLatin1());
        qunsetenv("QORV_BLE_FAULT");
        m_port = FreePortPair();
        ASSERT_GT(m_port, 0);
        Messages();
    }
    void TearDown() override
    {
        m_client.reset();
        qunsetenv("QORV_BLE_RECORD");
        qunsetenv("QORV_BLE_FAULT");
        CoreTest::FakeMainWindow& window = CoreTest::MainWindow();
        window.m_project = m_oldProject;
        window.m_bin = m_oldBin;
        QORVSettings::Inst()->m_baseFolder = m_oldBase;
    }

    QString Path(const QString& name) const { return m_root.path() + "/" + name; }

    static void InstallHelper(const QString& path)
    {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QString(QORV_BUILD_DIR) + "/bin/qorv_ble", path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    SimBleClient& Make(bool tcp, int cipher, const QString& address = "127.0.0.1")
    {
        m_client = std::make_unique<SimBleClient>(3, 5000, 2000, 1, 4, 8, 16,
            QStringList { "180F", "2A19", "", "" }, QStringList { "dev", "" }, false, tcp, address,
            m_port, cipher, kKey);
        m_client->SetClockForTests([this] { return m_clock.elapsed() + m_skipMs.load(); });
        m_clock.start();
        m_tcp = tcp;
        return *m_client;
    }

    void Step(int command, uint32_t counter = 0)
    {
        std::memcpy(m_in, &counter, 4);
        m_client->Process(m_in, 4, m_out1, 4, m_out2, 8, command);
    }
    // Polls (one step a millisecond) until the condition holds; false at the wait's end.
    bool PollUntil(const std::function<bool()>& condition, int command = 0)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > kWaitMs)
                return false;
            Step(command);
            QThread::msleep(1);
        }
        return true;
    }
    // Polls until the client is ready. Over UDP the start message goes out before the new
    // helper listens and is lost; the client's clock is moved on to its resend rather than
    // waiting for it. Over TCP nothing is lost, and a forced resend to a helper that is only
    // slow to answer (a loaded machine) would be answered twice.
    bool Ready()
    {
        QElapsedTimer waiting;
        waiting.start();
        return PollUntil([&] {
            if (!m_tcp && m_client->Machine().State() == 3 && m_client->Machine().Waiting()
                && waiting.elapsed() > 300) {
                SkipTime(BleClientMachine::kReplyTimeoutMs + 1);
                waiting.restart();
            }
            return m_client->Machine().State() == 5;
        });
    }
    // One data exchange: the counter out, then polls until the helper's answer is in.
    bool Exchange(uint32_t counter)
    {
        if (!Ready())
            return false;
        std::memset(m_out1, 0, 4);
        std::memset(m_out2, 0, 8);
        Step(1, counter);
        if (m_client->Machine().State() != 14)
            return false;
        return PollUntil([this] { return m_client->Machine().State() == 5; });
    }
    uint32_t Echoed() const
    {
        uint32_t value;
        std::memcpy(&value, m_out1, 4);
        return value;
    }
    uint32_t HelperExchange() const
    {
        uint32_t value;
        std::memcpy(&value, m_out2, 4);
        return value;
    }
    float Temperature() const
    {
        float value;
        std::memcpy(&value, m_out2 + 4, 4);
        return value;
    }
    QStringList Record() const
    {
        QFile file(Path("record.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList Received() const { return Record().filter(QRegExp("^recv ")); }
    void SkipTime(int64_t ms) { m_skipMs += ms; }

    QTemporaryDir m_root;
    QString m_oldProject;
    QString m_oldBin;
    QString m_oldBase;
    int m_port = 0;
    bool m_tcp = true;
    std::unique_ptr<SimBleClient> m_client;
    QElapsedTimer m_clock;
    std::atomic<int64_t> m_skipMs { 0 };
    unsigned char m_in[4] = {};
    unsigned char m_out1[4] = {};
    unsigned char m_out2[8] = {};
};

struct LinkCase
{
    const char* name;
    bool tcp;
    int cipher;
};

class BleExchange : public BleClient, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(BleExchange, runsWithTheStandInHelperBothWays)
{
    const LinkCase& c = GetParam();
    SimBleClient& client = Make(c.tcp, c.cipher);
    const QString arguments = QString("#console;%1;127.0.0.1;%2;%3")
                                  .arg(c.tcp ? "tcp" : "udp")
                                  .arg(m_port)
                                  .arg(c.cipher);
    EXPECT_EQ(client.HelperArguments(), arguments);
    const QString configuration = "3;5000;2000;1;4;8;16;180F$2A19$$;dev$";
    EXPECT_EQ(client.ConfigurationText(), configuration);
    for (uint32_t counter = 41; counter < 44; ++counter) {
        ASSERT_TRUE(Exchange(counter)) << "exchange " << counter;
        EXPECT_EQ(Echoed(), counter);
        EXPECT_EQ(HelperExchange(), counter - 40);
        EXPECT_FLOAT_EQ(Temperature(), float(20.0 + 5.0 * std::sin((counter - 40) / 10.0)));
    }
    // What the helper got: its arguments without the key, the key through its environment, then
    // the messages in order.
    const QStringList record = Record();
    ASSERT_GE(record.size(), 2);
    EXPECT_EQ(record[0], "args " + QString(arguments).replace(';', ' '));
    EXPECT_EQ(record[1], "key 16");
    const QStringList received = Received();
    ASSERT_GE(received.size(), 5) << qPrintable(record.join('\n'));
    EXPECT_EQ(received[0], "recv 3 16");
    EXPECT_EQ(received[1],
        "recv 4 " + QString::number(configuration.size()) + " config " + configuration);
    EXPECT_EQ(received[2], "recv 14 4 data 29000000");
    EXPECT_EQ(received[3], "recv 13 16");
    const QStringList messages = Messages();
    EXPECT_TRUE(messages.contains("1 SimBleClient: Server communication initialized."));
    EXPECT_TRUE(messages.contains("1 Starting process - " + Path("base/qorv_ble")));
    EXPECT_TRUE(messages.contains("0 qorv_ble stand-in: simulated peripheral \"QORV counter\" "
                                  "ready (9 configuration fields)"))
        << qPrintable(messages.join('\n'));
    EXPECT_TRUE(messages.contains("1 qorv_ble stand-in: exchange 1, 4 bytes in"));
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(kKey)) << "the key was shown: " << qPrintable(message);
    EXPECT_FALSE(client.HelperArguments().contains(kKey));
    EXPECT_EQ(client.LinksMade(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, BleExchange,
    testing::Values(LinkCase { "tcpPlain", true, 0 }, LinkCase { "tcpAcorn", true, 1 },
        LinkCase { "tcpAscon", true, 2 }, LinkCase { "tcpChaChaPoly", true, 3 },
        LinkCase { "udpPlain", false, 0 }, LinkCase { "udpAcorn", false, 1 },
        LinkCase { "udpAscon", false, 2 }, LinkCase { "udpChaChaPoly", false, 3 }),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(BleClient, aSilentHelperIsAskedAgainAfterTheTimeOut)
{
    qputenv("QORV_BLE_FAULT", "silent:1");
    Make(true, 2);
    ASSERT_TRUE(PollUntil([this] { return Received().size() == 1; }));
    EXPECT_TRUE(m_client->Machine().Waiting());
    EXPECT_EQ(m_client->Machine().State(), 3);
    SkipTime(BleClientMachine::kReplyTimeoutMs + 1);
    ASSERT_TRUE(Exchange(7));
    EXPECT_EQ(Echoed(), 7u);
    EXPECT_EQ(Received().mid(0, 2), (QStringList { "recv 3 16", "recv 3 16" }));
    EXPECT_EQ(m_client->LinksMade(), 1);
}

// Three silent periods: the client says so once, restarts the helper and, with it, the link.
TEST_F(BleClient, aHelperSilentThriceIsRestartedWithANewLink)
{
    qputenv("QORV_BLE_FAULT", "silent:3");
    Make(true, 2);
    for (int sent = 1; sent <= 3; ++sent) {
        ASSERT_TRUE(PollUntil([&] { return Received().size() == sent; })) << sent;
        SkipTime(BleClientMachine::kReplyTimeoutMs + 1);
    }
    qunsetenv("QORV_BLE_FAULT");
    ASSERT_TRUE(PollUntil([this] { return m_client->Machine().ResetRequested(); }));
    SkipTime(BleClientMachine::kFirstBackoffMs);
    ASSERT_TRUE(Exchange(9));
    EXPECT_EQ(Echoed(), 9u);
    EXPECT_EQ(m_client->LinksMade(), 2);
    const QStringList messages = Messages();
    EXPECT_EQ(messages.filter("response timeout").size(), 1);
    EXPECT_EQ(messages.filter("SimBleClient: The BLE helper qorv_ble stopped").size(), 1);
}

// The helper dies in the middle; the new one starts from a clean cipher state on a new link, so
// with Ascon-128 the data is right again.
TEST_F(BleClient, aCrashingHelperIsStartedAgainAndTheDataIsRightAgain)
{
    qputenv("QORV_BLE_FAULT", "crash:4");
    Make(true, 2);
    ASSERT_TRUE(Ready());
    Step(1, 1);
    // Messages 3, 4, 14, 13: the helper dies on the 13, after its answer to the data.
    ASSERT_TRUE(PollUntil([this] { return Record().contains("crash"); }));
    qunsetenv("QORV_BLE_FAULT");
    EXPECT_EQ(Echoed(), 1u);
    ASSERT_TRUE(PollUntil([this] { return m_client->Machine().HelperFailures() == 1; }))
        << qPrintable(Record().join('\n'));
    SkipTime(BleClientMachine::kFirstBackoffMs);
    ASSERT_TRUE(Exchange(2)) << qPrintable(Record().join('\n'));
    EXPECT_EQ(Echoed(), 2u);
    EXPECT_EQ(HelperExchange(), 1u) << "a new helper counts from 1";
    ASSERT_TRUE(Exchange(3));
    EXPECT_EQ(Echoed(), 3u);
    EXPECT_EQ(m_client->LinksMade(), 2);
    EXPECT_EQ(Messages().filter("SimBleClient: The BLE helper qorv_ble stopped").size(), 1);
}

TEST_F(BleClient, aHelperThatEndsAtOnceIsStartedAgainWithAGrowingPause)
{
    qputenv("QORV_BLE_FAULT", "exit");
    Make(true, 0);
    int starts = 0;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PollUntil([&] { return Record().filter("exit at start").size() > starts; }));
        ++starts;
        ASSERT_TRUE(PollUntil([&] { return m_client->Machine().HelperFailures() == starts; }));
        SkipTime(BleClientMachine::kMaxBackoffMs);
    }
    const QStringList messages = Messages();
    EXPECT_EQ(messages.filter("SimBleClient: The BLE helper qorv_ble stopped").size(), 1);
    EXPECT_EQ(messages.filter("Starting process - ").size(), 3);
}

// The helper is found only in the installation's folders: one in the working folder is never
// started, and its absence is said once however often the client tries again.
TEST_F(BleClient, aMissingHelperIsReportedOnceAndNeverTakenFromTheWorkingFolder)
{
    QFile::remove(Path("base/qorv_ble"));
    ASSERT_TRUE(QDir(m_root.path()).mkpath("work"));
    InstallHelper(Path("work/qorv_ble"));
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(Path("work"));
    Make(true, 0);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PollUntil([&] { return m_client->Machine().HelperFailures() == round + 1; }));
        SkipTime(BleClientMachine::kMaxBackoffMs);
    }
    QDir::setCurrent(oldFolder);
    EXPECT_TRUE(Record().isEmpty()) << "a helper was started";
    const QStringList messages = Messages();
    EXPECT_EQ(messages.filter("3 Cannot find process file - qorv_ble").size(), 1);
    EXPECT_EQ(messages.filter("SimBleClient: The BLE helper qorv_ble stopped").size(), 1);
}

// A reply whose announced length passes what the link takes is refused, the rest of it flushed,
// and the resend after the time-out goes through.
TEST_F(BleClient, anOversizedReplyIsDroppedAndTheNextExchangeWorks)
{
    for (const bool tcp : { true, false }) {
        qputenv("QORV_BLE_FAULT", "oversize:3");
        Make(tcp, 3);
        ASSERT_TRUE(Ready());
        Step(1, 5);
        ASSERT_TRUE(PollUntil([this] { return Record().contains("oversize"); }));
        ASSERT_TRUE(PollUntil([this] {
            return Messages().contains("2 SimBleClient: A malformed or oversized message from the "
                                       "BLE helper was dropped.");
        }));
        // The resend after the time-out gets the answer (what was left of the big reply may
        // cost one more).
        for (int resend = 0; resend < 2 && m_client->Machine().State() == 14; ++resend) {
            const int received = Received().size();
            SkipTime(BleClientMachine::kReplyTimeoutMs + 1);
            PollUntil([&] { return Received().size() > received; });
            QElapsedTimer settle;
            settle.start();
            PollUntil([&] { return m_client->Machine().State() != 14 || settle.elapsed() > 1500; });
        }
        ASSERT_TRUE(Ready()) << (tcp ? "tcp" : "udp");
        EXPECT_EQ(Echoed(), 5u) << (tcp ? "tcp" : "udp");
        EXPECT_EQ(m_client->LinksMade(), 1) << "the same link goes on";
        ASSERT_TRUE(Exchange(6));
        EXPECT_EQ(Echoed(), 6u);
        m_client.reset();
        QFile::remove(Path("record.txt"));
        m_port = FreePortPair();
    }
}

TEST_F(BleClient, aResetCommandRestartsTheLocalHelper)
{
    Make(true, 1);
    ASSERT_TRUE(Exchange(1));
    Step(-1);
    EXPECT_FALSE(m_client->Machine().Waiting());
    // The new helper starts once the old one has ended.
    ASSERT_TRUE(PollUntil([this] { return m_client->Machine().State() == 3; }));
    ASSERT_TRUE(Exchange(2));
    EXPECT_EQ(Echoed(), 2u);
    EXPECT_EQ(HelperExchange(), 1u) << "a new helper";
    EXPECT_EQ(m_client->LinksMade(), 2);
    EXPECT_EQ(Record().filter("args ").size(), 2);
}

// A helper of our own on a remote address of the loopback (so the client starts none), speaking
// raw link datagrams without a cipher.
class RawUdpPeer
{
public:
    RawUdpPeer(const char* address, uint16_t port)
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &local.sin_addr);
        m_bound = ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        timeval wait { 0, 2000 };
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawUdpPeer() { ::close(m_socket); }
    bool Bound() const { return m_bound; }

    // One datagram, or empty when none is waiting.
    QByteArray Receive()
    {
        char bytes[2048];
        socklen_t length = sizeof m_client;
        const ssize_t n = ::recvfrom(
            m_socket, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&m_client), &length);
        return n > 0 ? QByteArray(bytes, int(n)) : QByteArray();
    }
    void Send(const QByteArray& datagram)
    {
        ::sendto(m_socket, datagram.constData(), size_t(datagram.size()), 0,
            reinterpret_cast<const sockaddr*>(&m_client), sizeof m_client);
    }
    // A frame's header, `payload` and the trailer of a frame that announces `announced` bytes.
    static QByteArray Chunk(uint8_t type, int64_t announced, const QByteArray& payload)
    {
        QByteArray bytes("\xAA\xCA\x59", 3);
        bytes.append(char(type));
        bytes.append(reinterpret_cast<const char*>(&announced), 8);
        bytes.append(payload);
        bytes.append(reinterpret_cast<const char*>(&announced), 8);
        return bytes;
    }

private:
    int m_socket = -1;
    bool m_bound = false;
    sockaddr_in m_client {};
};

// The helper's answer is cut off after its first chunk (the rest lost on the way): the resend
// after the time-out starts from a flushed receive side, so the next whole answer is taken as
// it is.
TEST_F(BleClient, aCutOffAnswerIsFlushedBeforeTheResend)
{
    RawUdpPeer peer("127.0.0.2", uint16_t(m_port));
    if (!peer.Bound())
        GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    Make(false, 0, "127.0.0.2");
    Step(0); // the link
    Step(-1); // a remote server waits for the first reset
    auto wait = [&](const QByteArray& start) {
        QByteArray datagram;
        PollUntil([&] {
            datagram = peer.Receive();
            return datagram.startsWith(start);
        });
        return datagram;
    };
    const QByteArray start("\xAA\xCA\x59\x03", 4);
    ASSERT_EQ(wait(start).size(), 12 + 16 + 8);
    peer.Send(RawUdpPeer::Chunk(4, 100, QByteArray(40, 'x'))); // 60 of its 100 bytes never come
    ASSERT_EQ(wait(QByteArray("\x64\0\0\0\0\0\0\0", 8)).size(), 8) << "the chunk is echoed";
    SkipTime(BleClientMachine::kReplyTimeoutMs + 1);
    ASSERT_EQ(wait(start).size(), 36) << "the start again";
    peer.Send(RawUdpPeer::Chunk(4, 1, QByteArray(1, '?'))); // a whole answer: configure
    const QByteArray configuration = wait(QByteArray("\xAA\xCA\x59\x04", 4));
    EXPECT_EQ(
        configuration.mid(12, configuration.size() - 20), m_client->ConfigurationText().toLatin1());
    EXPECT_EQ(m_client->Machine().State(), 2);
}

TEST_F(BleClient, localhostByNameIsNoLocalServer)
{
    Make(true, 0, "localhost");
    EXPECT_FALSE(m_client->IsLocalServer());
    for (int i = 0; i < 50; ++i)
        Step(0);
    EXPECT_TRUE(Record().isEmpty()) << "no helper is started for a remote server";
    EXPECT_EQ(m_client->Machine().State(), 0);
    Make(true, 0, "::1");
    EXPECT_TRUE(m_client->IsLocalServer());
}

} // namespace
