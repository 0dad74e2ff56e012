// The board master against the independent board emulator (a second process over loopback).

#include "BoardBinding.h"
#include "BoardTestSupport.h"
#include "io/board/BoardPortText.h"
#include "tests/io/link/LinkTestPorts.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using BoardTest::HelperProcess;

enum class Mode { Tcp, TcpListening, Udp };

struct RunCase
{
    const char* name;
    Mode mode;
    bool use64;
    bool fixed;
    int bits;
};

// Starts the emulator and a master for it; the master waits at most 300 ms per reply.
class EmulatorFixture
{
public:
    explicit EmulatorFixture(Mode mode)
        : m_mode(mode)
    {
    }

    ~EmulatorFixture()
    {
        master.reset();
        if (m_portLock >= 0)
            ::close(m_portLock);
    }

    bool Start(const BoardNumberFormat& format, bool freeRunning = false)
    {
        BoardTest::CaptureMessages();
        const quint16 port = LinkTestPorts::ReservePort(m_mode != Mode::Udp);
        QString device = QStringLiteral("127.0.0.1#%1").arg(port);
        QStringList args;
        if (m_mode == Mode::Tcp) {
            args = QStringList { "tcp-server", QString::number(port) };
        } else if (m_mode == Mode::TcpListening) {
            args = QStringList { "tcp-client", "127.0.0.1", QString::number(port) };
            device += QStringLiteral("#tcp#client");
        } else {
            // The master's UDP socket binds its fixed first local port with address sharing:
            // another test run's master on the same port would take the replies (and latch
            // its own sender as this master's peer), so the port is held for the whole case.
            m_portLock = LinkTestPorts::LockFixedPort(BoardPortText::kDefaultPort);
            if (m_portLock < 0)
                return false;
            args = QStringList { "udp", QString::number(port) };
            device = QStringLiteral("127.0.0.1#udp#%1").arg(port);
        }
        if (!emulator.Start("board_emulator.py", args))
            return false;
        master = std::make_unique<SimGPIO>(QStringList { "127.0.0.1," + device }, "", "",
            freeRunning, false, format.use64BitTypes ? 1 : 0, format.fixedPoint,
            format.fractionBits, true, true, 5, 300, 2);
        return master->PortNodes().size() == 1;
    }

    // Waits for `rounds` completed cyclic rounds of the port node.
    bool WaitRounds(int rounds)
    {
        GPIO_NODE_STRUCT* node = master->PortNodes().front();
        for (int i = 0; i < rounds; ++i) {
            master->SetResetNodeDataRecvd(node, false);
            if (!BoardTest::WaitFor([&] { return master->IsNodeDataRecvd(node); }, 3000))
                return false;
        }
        return true;
    }

    HelperProcess emulator;
    std::unique_ptr<SimGPIO> master;

private:
    Mode m_mode;
    int m_portLock = -1;
};

class EmulatorRun : public testing::TestWithParam<RunCase>
{
};

TEST_P(EmulatorRun, discoversExchangesAndStops)
{
    const RunCase& c = GetParam();
    const BoardNumberFormat format = BoardTest::Format(c.use64, c.fixed, c.bits);
    EmulatorFixture fx(c.mode);
    ASSERT_TRUE(fx.Start(format)) << BoardTest::Messages().join("\n").toStdString();
    EXPECT_TRUE(BoardTest::HasMessage("1|Device detected at 127.0.0.1"));

    // The emulator's tree: one endpoint of seven IOs, read from its configuration blocks.
    ASSERT_EQ(fx.master->EndPoints().size(), 1u);
    const GPIO_ENDPOINT_STRUCT* endpoint = fx.master->EndPoints().front();
    EXPECT_STREQ(endpoint->name, "EP1");
    EXPECT_EQ(endpoint->health, 0);
    QStringList kinds;
    for (const GPIO_IO_STRUCT* io : endpoint->ios)
        kinds << SimGPIO::GetIOTypeString(io) + ":" + io->name;
    EXPECT_EQ(kinds.join(" "), "DI:di DO:do AII:aii AOI:aoi PC:pc UDI:udi UDO:udo");
    EXPECT_EQ(SimGPIO::GetIOSuppRangeStrings(fx.master->GetIOFromName("EP1", "aii")),
        (QStringList { "-10 to 10", "0 to 5" }));

    BoardTest::ModelVariables v;
    ASSERT_TRUE(BoardTest::BindEmulatorEndpoint(*fx.master, v, format));
    fx.master->SetEPQoS(1, "EP1", 200, &v.qos);
    fx.master->StartDataSendRecv();
    EXPECT_EQ(fx.master->DeviceMode(), 2);
    ASSERT_TRUE(fx.WaitRounds(3));

    // Outputs: DO 0b101, AOI 7.5 V of 10 on 12 bits, UDO 2.5 as float bits.
    EXPECT_TRUE(fx.emulator.WaitForLine("OUT", 2000));
    EXPECT_GT(
        fx.emulator.Lines().filter(QRegularExpression("^OUT \\d+ 5 3071 40200000$")).size(), 0);
    // The selections reached the board with the configuration write.
    EXPECT_TRUE(fx.emulator.Lines().contains(QStringLiteral("CFGW 3 4 1 0 0 2047")));

    fx.master->StopDataSendRecv();
    // The task writes model variables while it exchanges; the test reads them once it stopped.
    // Inputs: DI 0b101, AII full scale, PC count 10, UDI 2.5 as a float.
    EXPECT_EQ(v.diChannels[0], 1);
    EXPECT_EQ(v.diChannels[1], 0);
    EXPECT_EQ(v.diChannels[2], 1);
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.aii, format), 10.0);
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.pc, format), 10.0);
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(v.udi, format), 2.5);
    EXPECT_EQ(v.qos, 1);
    const QStringList lines = fx.emulator.Lines();
    const int idle = int(lines.lastIndexOf(QStringLiteral("CMD 0")));
    ASSERT_GT(idle, 0);
    // One last round with defaults (DO 0, AOI the range default 5 V), then idle, then the
    // configuration is read again.
    EXPECT_TRUE(lines.at(idle - 1).contains(QRegularExpression("^OUT \\d+ 0 2047 40200000$")))
        << lines.at(idle - 1).toStdString();
    EXPECT_EQ(lines.mid(idle + 1).filter("OUT").size(), 0);
    EXPECT_TRUE(lines.mid(idle + 1).contains(QStringLiteral("CMD 1")));
    EXPECT_EQ(fx.master->DeviceMode(), 1);
    EXPECT_FALSE(fx.master->IsNodeSendRecvRunning(fx.master->PortNodes().front()));
    // The board's access word stays out of every message.
    EXPECT_FALSE(BoardTest::HasMessage("secret-word"));
}

INSTANTIATE_TEST_SUITE_P(SimGPIO, EmulatorRun,
    testing::Values(RunCase { "tcpFloat32", Mode::Tcp, false, false, 0 },
        RunCase { "tcpFloat64", Mode::Tcp, true, false, 0 },
        RunCase { "tcpFixed32", Mode::Tcp, false, true, 8 },
        RunCase { "tcpFixed64", Mode::Tcp, true, true, 16 },
        RunCase { "tcpDeviceConnectsFloat32", Mode::TcpListening, false, false, 0 },
        RunCase { "udpFloat64", Mode::Udp, true, false, 0 }),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(SimGPIOQoS, goesToMinusOneAfterTheBoardIsKilled)
{
    EmulatorFixture fx(Mode::Tcp);
    const BoardNumberFormat format = BoardTest::Format(false, false, 0);
    ASSERT_TRUE(fx.Start(format));
    BoardTest::ModelVariables v;
    ASSERT_TRUE(BoardTest::BindEmulatorEndpoint(*fx.master, v, format));
    fx.master->SetEPQoS(1, "EP1", 200, &v.qos);
    // The status variable is read only while the exchange is stopped.
    fx.master->StartDataSendRecv();
    ASSERT_TRUE(fx.WaitRounds(3));
    fx.master->StopDataSendRecv();
    ASSERT_EQ(v.qos, 1);
    fx.master->StartDataSendRecv();
    ASSERT_TRUE(fx.WaitRounds(3));
    fx.emulator.Kill();
    // Rounds still complete while the board is gone, so a waiting model step goes on; after
    // more than the entry's 200 ms without a good round the status turns to -1.
    const auto killed = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - killed < std::chrono::milliseconds(700))
        ASSERT_TRUE(fx.WaitRounds(1));
    fx.master->StopDataSendRecv();
    EXPECT_EQ(v.qos, -1);
    EXPECT_TRUE(BoardTest::HasMessage("cyclic exchange failed"));
}

TEST(SimGPIOFreeRunning, dataReceivedStaysTrueAndCannotBeCleared)
{
    EmulatorFixture fx(Mode::Tcp);
    ASSERT_TRUE(fx.Start(BoardTest::Format(false, false, 0), true));
    fx.master->StartDataSendRecv();
    GPIO_NODE_STRUCT* node = fx.master->PortNodes().front();
    EXPECT_TRUE(fx.master->IsNodeSendRecvRunning(node));
    fx.master->SetResetNodeDataRecvd(node, false);
    EXPECT_TRUE(fx.master->IsNodeDataRecvd(node));
    fx.master->StopDataSendRecv();
}

QJsonObject ReadNodeFileIndependently(const QString& path)
{
    QProcess reader;
    reader.start("/usr/bin/python3", { BoardTest::ScriptPath("nodefile_reader.py"), path });
    reader.waitForFinished(10000);
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

TEST(SimGPIONodeFile, roundTripsAndIsReadByAnIndependentReader)
{
    EmulatorFixture fx(Mode::Tcp);
    ASSERT_TRUE(fx.Start(BoardTest::Format(false, false, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath("nodes.dat");
    ASSERT_TRUE(fx.master->SaveNodeData(path));

    SimGPIO loaded({}, "", path, false, false, 0, false, 0, true, true, 10, 100, 1);
    EXPECT_TRUE(loaded.IsBuiltFromNodeFile());
    ASSERT_EQ(loaded.RootNodes().size(), 1u);
    ASSERT_EQ(loaded.PortNodes().size(), 1u);
    EXPECT_EQ(loaded.PortNodes().front()->task_state.load(), GPIO_TASK_NONE);
    EXPECT_EQ(loaded.PortNodes().front()->port, nullptr);
    ASSERT_EQ(loaded.EndPoints().size(), 1u);
    const GPIO_ENDPOINT_STRUCT* original = fx.master->EndPoints().front();
    const GPIO_ENDPOINT_STRUCT* copy = loaded.EndPoints().front();
    EXPECT_STREQ(copy->name, original->name);
    ASSERT_EQ(copy->ios.size(), original->ios.size());
    for (size_t i = 0; i < copy->ios.size(); ++i) {
        EXPECT_STREQ(copy->ios[i]->name, original->ios[i]->name);
        EXPECT_EQ(copy->ios[i]->type, original->ios[i]->type);
        EXPECT_EQ(copy->ios[i]->resolutions[1], original->ios[i]->resolutions[1]);
        EXPECT_FLOAT_EQ(copy->ios[i]->range_max[0], original->ios[i]->range_max[0]);
        EXPECT_EQ(copy->ios[i]->sel_resolution_index, -1); // selections are not stored
    }
    loaded.StartDataSendRecv(); // a master from a node file talks to no device
    EXPECT_EQ(loaded.DeviceMode(), 0);

    const QJsonObject doc = ReadNodeFileIndependently(path);
    const QJsonObject root = doc["roots"].toArray().at(0).toObject();
    EXPECT_EQ(root["name"].toString(), "127.0.0.1");
    const QJsonObject port = root["children"].toArray().at(0).toObject()["node"].toObject();
    EXPECT_EQ(port["first"].toInt(), 52001);
    const QJsonObject ep = port["children"].toArray().at(0).toObject()["endpoint"].toObject();
    EXPECT_EQ(ep["name"].toString(), "EP1");
    const QJsonArray ios = ep["ios"].toArray();
    ASSERT_EQ(ios.size(), 7);
    EXPECT_EQ(ios.at(3).toObject()["name"].toString(), "aoi");
    EXPECT_DOUBLE_EQ(
        ios.at(3).toObject()["entries"].toArray().at(0).toObject()["max"].toDouble(), 10.0);
}

TEST(SimGPIONodeFile, damagedFileLeavesAnEmptyMasterWithAMessage)
{
    BoardTest::CaptureMessages();
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // One root whose name claims 2 GB.
    out << qint32(1) << quint32(0x7FFFFFF0);
    file.close();
    SimGPIO loaded({}, "", path, false, false, 0, false, 0, true, true, 10, 100, 1);
    EXPECT_TRUE(loaded.RootNodes().empty());
    EXPECT_TRUE(loaded.EndPoints().empty());
    EXPECT_TRUE(BoardTest::HasMessage("is damaged"));
    SimGPIO missing(
        {}, "", dir.filePath("none.dat"), false, false, 0, false, 0, true, true, 10, 100, 1);
    EXPECT_TRUE(missing.RootNodes().empty());
}

} // namespace
