// The board glue over the real board master, against the independent board emulator: the
// I/O configuration creates and binds the master, a run start points the IOs at model
// variables, the hooks wait for the exchange and a pending stop ends their wait.

#include "CoreTestSupport.h"
#include "app/boards/BoardGlue.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/SimFeatureParam.h"
#include "app/core/SimHwData.h"
#include "io/board/SimGPIO.h"
#include "tests/io/board/BoardTestSupport.h"
#include "tests/io/link/LinkTestPorts.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

using BoardTest::BoardBehindFaultProxy;
using BoardTest::HelperProcess;

// Builds one element on endpoint EP1, with both limits "0". It is allocated with new, and
// WriteConfiguration passes the finished list to ConfigIOFileIO::DeleteData after saving it.
SIM_IO_EL_STRUCT* Element(uint32_t id, const char* io, const char* res, const char* rng = "",
    const char* scale = "1", const char* offset = "0")
{
    auto* element = new SIM_IO_EL_STRUCT;
    element->blk_id = id;
    element->ep_name = "EP1";
    element->io_name = io;
    element->res = res;
    element->rng = rng;
    element->umf = scale;
    element->uoff = offset;
    element->ulmt1 = "0";
    element->ulmt2 = "0";
    return element;
}

// Gives each test a project folder of its own and plays the model's variable memory. The glue
// keeps pointers into m_variables, which works because a std::map never moves its entries when
// others are added. Each test owns its glue as a local, so the glue is gone before the fixture's
// members are.
class BoardGlueFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        CoreTest::MainWindow();
        BoardTest::CaptureMessages();
        ASSERT_TRUE(m_project.isValid());
    }

    // Writes "simio.cfg" with the emulator's endpoint bound to blocks, as a project stores it.
    void WriteConfiguration(const QString& port)
    {
        SIM_HW_STRUCT config;
        config.io_ips << port;
        // For the discrete IOs the third argument selects the channel: block 13 with "2" ends up
        // on channels[2] of "do". Block 98 names an IO for which the run-start test expects no
        // variable lookup at all.
        config.io_el << Element(12, "do", "0") << Element(13, "do", "2") << Element(20, "di", "0")
                     << Element(21, "di", "2") << Element(30, "aoi", "12bit-1000Hz", "0 to 10")
                     << Element(31, "aii", "12bit-1000Hz", "-10 to 10", "2", "1")
                     << Element(98, "nosuch", "0") << Element(99, "do", "16");
        // The first tag has three parts, block, endpoint and a number; the second lacks the
        // number. Only the first is expected to be registered, so the port node holds one entry
        // and block 50 receives the result.
        config.ep_qos << "50#EP1#200"
                      << "51#EP1";
        ConfigIOFileIO writer(ConfigIOFileIO::kFileName, nullptr, true);
        ASSERT_TRUE(writer.Save(
            m_project.filePath(ConfigIOFileIO::kFileName), &config, QStringLiteral("QORV")));
        ConfigIOFileIO::DeleteData(config);
    }

    // The reply timeout is the value the waiting tests vary: 300 ms by default, and 2000 ms where
    // a test must tell an aborted wait from one that simply timed out.
    std::unique_ptr<BoardGlue> MakeGlue(int syncMode, int timeoutMs = 300)
    {
        SIM_PANEL_PARAM run;
        run.io_sync_mode = syncMode;
        SIM_FEATURE_PARAM feature;
        feature.poll_period_ms = 5;
        feature.reply_timeout_ms = timeoutMs;
        feature.retry_count = 2;
        auto glue = std::make_unique<BoardGlue>(run, feature);
        // The lookup notes which type the glue asked for, then returns the address of a zeroed
        // 8-byte slot, wide enough for the int32 and float values used here. Block 51 gets null,
        // as a block without a variable would. The lambda captures the fixture, so it must not be
        // called after the fixture is destroyed.
        glue->SetVariableLookup([this](uint32_t id, int type) -> void* {
            m_types[id] = type;
            return id == 51 ? nullptr : &m_variables[id];
        });
        return glue;
    }

    // Reads the slot at the very address handed to the glue, so the value is right whatever the
    // byte order.
    float Float(uint32_t id) { return *reinterpret_cast<float*>(&m_variables[id]); }
    int32_t Int(uint32_t id) { return *reinterpret_cast<int32_t*>(&m_variables[id]); }

    QTemporaryDir m_project;
    std::map<uint32_t, uint64_t> m_variables;
    std::map<uint32_t, int> m_types;
};

// Mode 0 counts as a successful load although there is no master, so each hook has to cope with a
// null one. The empty m_types shows that the run start did not look up a single variable.
TEST_F(BoardGlueFixture, syncModeZeroCreatesNoBoardMaster)
{
    WriteConfiguration("127.0.0.1,127.0.0.1#1");
    auto glue = MakeGlue(0);
    EXPECT_TRUE(glue->LoadGPIOConfiguration(m_project.path()));
    EXPECT_EQ(glue->Master(), nullptr);
    glue->RestartGPIOData();
    glue->StartGPIOComm();
    glue->SimTimeStepEndFunc();
    glue->StopGPIOComm();
    EXPECT_TRUE(m_types.empty());
}

// No configuration is written, so the load reports failure, yet the hooks still find a master to
// work with.
TEST_F(BoardGlueFixture, missingConfigurationStillCreatesAMasterWithoutPorts)
{
    auto glue = MakeGlue(2);
    EXPECT_FALSE(glue->LoadGPIOConfiguration(m_project.path()));
    ASSERT_NE(glue->Master(), nullptr);
    EXPECT_TRUE(glue->Master()->PortNodes().empty());
    glue->StartGPIOComm();
    glue->SimTimeStepEndFunc(); // nothing to wait for
    glue->StopGPIOComm();
}

TEST_F(BoardGlueFixture, runStartBindsBlocksAndTheStepWaitsForTheExchange)
{
    // The port is chosen first because both the emulator's command line and the stored
    // configuration need the same number.
    const quint16 port = LinkTestPorts::ReservePort(true);
    HelperProcess board;
    ASSERT_TRUE(board.Start("board_emulator.py", { "tcp-server", QString::number(port) }));
    WriteConfiguration(QStringLiteral("127.0.0.1,127.0.0.1#%1").arg(port));
    auto glue = MakeGlue(2);
    ASSERT_TRUE(glue->LoadGPIOConfiguration(m_project.path()));
    ASSERT_NE(glue->Master(), nullptr);
    ASSERT_EQ(glue->Master()->PortNodes().size(), 1u);

    *reinterpret_cast<int32_t*>(&m_variables[12]) = 1;
    *reinterpret_cast<int32_t*>(&m_variables[13]) = 1;
    *reinterpret_cast<float*>(&m_variables[30]) = 7.5f;
    // The outputs were given their values before this call, which binds each channel to its
    // variable. The pointer checks below show that the channel refers to the model's own memory
    // and not to a copy.
    glue->RestartGPIOData();
    SimGPIO* master = glue->Master();
    GPIO_IO_STRUCT* dout = master->GetIOFromName("EP1", "do");
    EXPECT_EQ(dout->channels[0].data, reinterpret_cast<int32_t*>(&m_variables[12]));
    EXPECT_EQ(dout->channels[2].data, reinterpret_cast<int32_t*>(&m_variables[13]));
    EXPECT_EQ(m_types[12], 7);
    EXPECT_EQ(m_types[30], 3); // float32 model
    EXPECT_EQ(m_types.count(98), 0u);
    EXPECT_EQ(master->PortNodes().front()->qos.size(), 1u); // the two-part tag is ignored

    glue->RestartGPIOData(); // a second run start registers the tag again, not twice
    EXPECT_EQ(master->PortNodes().front()->qos.size(), 1u);

    glue->StartGPIOComm();
    for (int step = 0; step < 3; ++step)
        glue->SimTimeStepEndFunc();
    glue->SimPlotStepFunc(); // mode 2: the plot step does not wait
    glue->StopGPIOComm();

    EXPECT_EQ(Int(20), 1);
    EXPECT_EQ(Int(21), 1);
    EXPECT_FLOAT_EQ(Float(31), 21.0f); // 10 V full scale, times 2 plus 1
    EXPECT_EQ(Int(50), 1);
    // 7.5 on the range 0 to 10 is three quarters of the 12-bit full scale: 0.75 * 4095 = 3071.25,
    // sent as 3071.
    EXPECT_GT(board.Lines().filter(QRegularExpression("^OUT \\d+ 5 3071 ")).size(), 0);
}

TEST_F(BoardGlueFixture, pendingStopEndsAStepHeldForASilentBoard)
{
    BoardBehindFaultProxy faulty;
    ASSERT_TRUE(faulty.Start({ "drop", "--every", "1" }));
    WriteConfiguration(faulty.Address());
    // Every cyclic reply is dropped and a round waits 2 s for it.
    auto glue = MakeGlue(2, 2000);
    ASSERT_TRUE(glue->LoadGPIOConfiguration(m_project.path()));
    ASSERT_EQ(glue->Master()->PortNodes().size(), 1u);
    glue->RestartGPIOData();
    glue->StartGPIOComm();
    std::atomic<bool> returned { false };
    // The step runs on a thread of its own because it blocks, leaving the test thread free to
    // request the stop. The flag is atomic since both threads use it.
    std::thread model([&] {
        glue->SimTimeStepEndFunc();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // 200 ms is far below the 2 s reply timeout, so the step must still be held. This is EXPECT
    // and not ASSERT because a fatal failure would return with the thread unjoined, which
    // terminates the program.
    EXPECT_FALSE(returned.load());
    const auto stop = std::chrono::steady_clock::now();
    glue->AbortWaits();
    model.join();
    // With the stop requested about 200 ms into the wait, a return within 500 ms comes at roughly
    // 700 ms at the latest, long before the 2 s timeout could have ended the round by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::milliseconds(500));
    glue->StopGPIOComm();
}

} // namespace

namespace {

// Uses the same silent board and 2 s timeout as the stop test, but in mode 1, where the exchange
// runs beside the model. The 200 ms limit covers both waits together, so neither can have sat
// through a timeout.
TEST_F(BoardGlueFixture, freeRunningModeExchangesWithoutHoldingSteps)
{
    BoardBehindFaultProxy faulty;
    ASSERT_TRUE(faulty.Start({ "drop", "--every", "1" }));
    WriteConfiguration(faulty.Address());
    auto glue = MakeGlue(1, 2000);
    ASSERT_TRUE(glue->LoadGPIOConfiguration(m_project.path()));
    ASSERT_EQ(glue->Master()->PortNodes().size(), 1u);
    glue->RestartGPIOData();
    glue->StartGPIOComm();
    GPIO_NODE_STRUCT* node = glue->Master()->PortNodes().front();
    EXPECT_TRUE(glue->Master()->IsNodeSendRecvRunning(node));
    // The board never answers, yet a node wait (as mode 2 would do) ends at once.
    const auto start = std::chrono::steady_clock::now();
    glue->WaitForBoardNodes();
    glue->SimTimeStepEndFunc();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    // The dropped reply proves that an exchange really took place; without this check, a glue that
    // never talked to the board would pass too.
    EXPECT_TRUE(faulty.proxy.WaitForLine("FAULT drop", 3000));
    glue->StopGPIOComm();
}

} // namespace
