// The device hub: a panel whose other blocks name every kind, built with test factories, and
// each block reached through the hub by the model's callbacks; the kinds' lookups, the fan-out
// and the device timers.
#include "CoreTestSupport.h"
#include "DevicePortDoubles.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/ParaDlgData.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/audio/AudioService.h"
#include "app/devices/ble/BleService.h"
#include "app/devices/camera/CameraService.h"
#include "app/devices/mediafile/MediaFileService.h"
#include "app/devices/sensors/SensorsService.h"
#include "app/devices/serial/SerialService.h"
#include "app/devices/sms/SmsService.h"
#include "app/devices/speech/SpeechService.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <list>
#include <memory>

using namespace DeviceTest;

namespace {

// The port number a test block carries: the number of the first entry in its first group, or 0
// when the block has no group at all, because value(0) then gives a null pointer.
int Number(const PARA_DLG_DATA& parameters)
{
    return parameters.groups.value(0) ? parameters.groups[0]->entities.value(0)->number : 0;
}

// A hub on a plain window, with a panel's other blocks made here.
class DeviceHubFixture : public testing::Test
{
protected:
    DeviceHubFixture() { CoreTest::MainWindow(); }

    const UI_PNL_OTH_BLK_STRUCT* Block(int code, uint32_t id, int number = 0)
    {
        // The blocks sit in a std::list so that adding one never moves the others. Tests hold
        // several of the returned pointers at once, and a vector could leave the earlier ones
        // dangling when it grows.
        m_blocks.emplace_back();
        m_blocks.back().blk_id = id;
        m_blocks.back().custom_type = code;
        // Only %1 is a place marker for arg(), so the other percent signs stay as field
        // separators. With number 2 the entry becomes "Block%Value%n%2", which Number() reads back
        // as 2.
        m_blocks.back().blk_para_gen = QStringList { QString("Block%Value%n%%1").arg(number) };
        return &m_blocks.back();
    }

    // A test factory for every code: each makes its kind's test port from the block.
    void InstallTestFactories()
    {
        // Has to run before the blocks are built, since a factory is used at the moment its block
        // is built. Each port writes to m_log, so one log shows the calls to every kind in the
        // order they came.
        OtherBlockTable& table = m_hub.OtherBlocks();
        // The camera's second number is what a grab returns: index 2 gives 100 + 2 = 102, so the
        // answer alone tells which index was reached.
        table.SetFactory(kCameraBlock, [this](const auto&, const PARA_DLG_DATA& p) {
            const int index = Number(p);
            m_hub.Cameras().AddCamera(
                index, std::make_unique<TestCamera>(m_log, index, 100 + index));
            return true;
        });
        // The result of SetSource is passed on as the factory's own, so a second source block,
        // which the kind refuses, makes Build false. The sink, sensors, SMS, serial and BLE
        // factories work the same way.
        table.SetFactory(kAudioSourceBlock, [this](const auto&, const auto&) {
            return m_hub.Audio().SetSource(std::make_unique<TestAudioSource>(m_log));
        });
        table.SetFactory(kAudioSinkBlock, [this](const auto&, const auto&) {
            return m_hub.Audio().SetSink(std::make_unique<TestAudioSink>(m_log));
        });
        table.SetFactory(kSensorsBlock, [this](const auto&, const auto&) {
            return m_hub.Sensors().SetSensors(std::make_unique<TestSensors>(m_log));
        });
        table.SetFactory(kSpeechBlock, [this](const UI_PNL_OTH_BLK_STRUCT& block, const auto&) {
            m_hub.Speech().AddBlock(block.blk_id,
                std::make_unique<TestSpeech>(m_log, "speech " + std::to_string(block.blk_id)));
            return true;
        });
        table.SetFactory(kMediaFileBlock, [this](const UI_PNL_OTH_BLK_STRUCT& block, const auto&) {
            m_hub.MediaFiles().AddReader(block.blk_id,
                std::make_unique<TestMediaFile>(m_log, "media " + std::to_string(block.blk_id)));
            return true;
        });
        table.SetFactory(kSmsBlock, [this](const auto&, const auto&) {
            return m_hub.Sms().SetService(std::make_unique<TestSms>(m_log));
        });
        // The block's number is the link here, not its id. The port answers a send with 50 + link,
        // so link 1 gives 51.
        table.SetFactory(kSerialBlock, [this](const auto&, const PARA_DLG_DATA& p) {
            const int link = Number(p);
            return m_hub.Serial().SetLink(link,
                std::make_unique<TestSerial>(m_log, "serial " + std::to_string(link), 50 + link));
        });
        table.SetFactory(kBleBlock, [this](const auto&, const auto&) {
            return m_hub.Ble().SetClient(std::make_unique<TestBle>(m_log));
        });
    }

    // The model's callbacks reach this hub.
    void AttachContext()
    {
        // Needed only by tests that go through the Sim callbacks, which find the hub through the
        // attached context. The others call the hub's Serve methods directly.
        m_context.devices = &m_hub;
        BridgeContextSlot::Attach(&m_context);
    }
    // Detaching in the destructor's body comes before any member is destroyed, so the slot does
    // not keep pointing at a context and hub that are gone. It runs for tests that never attached
    // as well.
    ~DeviceHubFixture() override { BridgeContextSlot::Detach(&m_context); }

    QWidget m_window;
    // Declared after the window, so the window exists when the hub is made and outlives it. The
    // hub's timers are children of that window, which is how the timer tests find them.
    DeviceServices m_hub { &m_window };
    BridgeContext m_context;
    std::list<UI_PNL_OTH_BLK_STRUCT> m_blocks;
    Log m_log;
};

TEST_F(DeviceHubFixture, panelOfEveryKind_eachBlockReachesItsKindThroughTheHub)
{
    InstallTestFactories();
    // All nine blocks exist before the first one is built, because the whole list is evaluated
    // first. Ids run from 1 to 9, while the camera and the serial block also carry their own
    // index, 2 and 1.
    for (const UI_PNL_OTH_BLK_STRUCT* block :
        { Block(kCameraBlock, 1, 2), Block(kAudioSourceBlock, 2), Block(kAudioSinkBlock, 3),
            Block(kSensorsBlock, 4), Block(kSpeechBlock, 5), Block(kMediaFileBlock, 6),
            Block(kSmsBlock, 7), Block(kSerialBlock, 8, 1), Block(kBleBlock, 9) })
        m_hub.BuildOtherBlock(block);
    EXPECT_TRUE(m_hub.OtherBlocks().Notice().Reported().isEmpty());
    AttachContext();

    unsigned char buffer[16] = {};
    // The camera is asked for by index 2, not by its block id 1. Speech and media files further
    // down are asked for by block id, 5 and 6.
    EXPECT_EQ(SimGetCamData(2, buffer, 16), 102);
    EXPECT_EQ(SimGetAudSrcData(buffer, 8), 15);
    EXPECT_EQ(SimSetAudSinkData(buffer, 4), 16);
    float reading[3] = {};
    SimGetSensorData(3, reading);
    EXPECT_EQ(reading[0], 27.0f);
    int speaking = 0;
    char text[] = "hello";
    SimSetTTSData(5, 70, 50, 30, text, &speaking);
    EXPECT_EQ(speaking, 1);
    SimStartAVFile(6);
    EXPECT_EQ(SimGetAVFileImg(6, buffer, 16), 19);
    SimProcessSms(buffer, 3, buffer, 5);
    EXPECT_EQ(SimProcessSerial(buffer, 16, true, 1), 51);
    SimProcessBle(buffer, 1, buffer, 2, buffer, 3, 1);
    // The whole log is compared, so it proves three things: the order of the calls, that sizes and
    // settings arrive unchanged, and that no call reached a second device.
    EXPECT_EQ(m_log,
        (Log { "camera 2 grab 16", "source 8", "sink 4", "sensors slot 3",
            "speech 5 70 50 30 hello", "media 6 start", "media 6 frame", "sms 3/5",
            "serial 1 send 16", "ble command 1" }));
}

// Every kind has its device class now (sensors, SMS and serial are tested under sensors/, sms/
// and serial/): blocks without their parameters leave the table's "not available" notice empty,
// make no device (audio and speech refuse them, a camera and a file that are not there are said
// by their kinds), and the callbacks answer as for a panel without them.
TEST_F(DeviceHubFixture, blocksWithoutTheirParameters_makeNoDeviceAndTheCallbacksAnswerNothing)
{
    // No test factories are installed, so the hub's own ones run. Each block has a single group
    // with a single entry.
    for (int code = OtherBlockTable::kFirstCode; code <= OtherBlockTable::kLastCode; ++code) {
        if (code == kSensorsBlock || code == kSmsBlock || code == kSerialBlock)
            continue; // real kinds (tests/app/devices/sensors, sms, serial)
        m_hub.BuildOtherBlock(Block(code, uint32_t(code)));
        // A second block of the same code and id shows that a repeat neither adds a device nor
        // puts anything in the notice.
        m_hub.BuildOtherBlock(Block(code, uint32_t(code)));
    }
    EXPECT_EQ(m_hub.OtherBlocks().Notice().Reported(), QStringList());
    EXPECT_FALSE(m_hub.Audio().HasSource());
    EXPECT_FALSE(m_hub.Audio().HasSink());
    EXPECT_EQ(m_hub.Speech().BlockCount(), 0);
    EXPECT_TRUE(m_hub.Cameras().CameraIndexes().empty());
    EXPECT_EQ(m_hub.MediaFiles().ReaderCount(), 0);
    AttachContext();
    unsigned char buffer[4] = { 9, 9, 9, 9 };
    EXPECT_EQ(SimGetCamData(0, buffer, 4), 0);
    EXPECT_EQ(SimGetAudSrcData(buffer, 4), 0);
    EXPECT_EQ(SimSetAudSinkData(buffer, 4), 0);
    EXPECT_EQ(SimGetAVFileAudio(10066, buffer, 4), 0);
    EXPECT_EQ(SimProcessSerial(buffer, 4, false, 0), 0);
    // The speech callback answers through the pointer instead of a return value. Without a
    // matching block it leaves the target alone, so the 42 set here must survive.
    int result = 42;
    SimSetTTSData(10065, 1, 1, 1, reinterpret_cast<char*>(buffer), &result);
    EXPECT_EQ(result, 42);
    // The byte is still 9 after all the calls above that were handed this buffer: a callback
    // without a device does not clear it either.
    EXPECT_EQ(buffer[0], 9);
}

TEST_F(DeviceHubFixture, camerasRunFromTheLargestIndexDownAndEqualIndexesKeepBlockOrder)
{
    InstallTestFactories();
    // All four blocks share id 1, so only the index can order them: 0, 2, 1, 2 becomes 2, 2, 1, 0.
    for (int index : { 0, 2, 1, 2 })
        m_hub.BuildOtherBlock(Block(kCameraBlock, 1, index));
    EXPECT_EQ(m_hub.Cameras().CameraIndexes(), (std::vector<int> { 2, 2, 1, 0 }));
    EXPECT_EQ(m_hub.ServeCameraFrame(2, nullptr, 1), 102);
    EXPECT_EQ(m_log, Log { "camera 2 grab 1" }); // the first camera of index 2 only
    // An index that no camera has answers 0.
    EXPECT_EQ(m_hub.ServeCameraFrame(5, nullptr, 1), 0);
}

TEST_F(DeviceHubFixture, singleDeviceKindsKeepTheFirstBlocksDevice)
{
    InstallTestFactories();
    m_hub.BuildOtherBlock(Block(kAudioSourceBlock, 1));
    // Build is called on the table itself because its result carries the factory's refusal, which
    // is what this test checks.
    EXPECT_FALSE(m_hub.OtherBlocks().Build(Block(kAudioSourceBlock, 2)));
    m_hub.BuildOtherBlock(Block(kSerialBlock, 3, 0));
    EXPECT_FALSE(m_hub.OtherBlocks().Build(Block(kSerialBlock, 4, 0)));
    // One device is kept for each link, not one for the whole kind: a second block for link 0 is
    // refused, yet link 1 is still free.
    EXPECT_TRUE(m_hub.OtherBlocks().Build(Block(kSerialBlock, 5, 1)));
    EXPECT_EQ(m_hub.ServeSerial(nullptr, 1, false, 0), 50);
    // Link 2 has no device and -1 is no link at all; both answer 0 without reaching a port, as
    // does any call for a link that was not set.
    EXPECT_EQ(m_hub.ServeSerial(nullptr, 1, false, 2), 0);
    EXPECT_EQ(m_hub.ServeSerial(nullptr, 1, false, -1), 0);
}

TEST_F(DeviceHubFixture, mediaFilesAndSpeechBlocksAreFoundByBlockId)
{
    InstallTestFactories();
    // Two readers and two speech blocks get id 6. Readers and speech blocks may share an id, since
    // each kind looks only among its own.
    for (uint32_t id : { 6u, 7u, 6u }) {
        m_hub.BuildOtherBlock(Block(kMediaFileBlock, id));
        m_hub.BuildOtherBlock(Block(kSpeechBlock, id));
    }
    m_hub.ServeMediaFileStop(6); // every reader of the id
    EXPECT_EQ(m_hub.ServeMediaFileAudio(7, nullptr, 1), 20); // the first
    int result = 0;
    char text[] = "x";
    m_hub.ServeSpeech(6, 1, 2, 3, text, &result); // the first block of the id
    // Stop is logged twice, once for each reader of id 6, while the speech call for the same id
    // appears once. A stop goes to all matches, a data call to the first.
    EXPECT_EQ(m_log, (Log { "media 6 stop", "media 6 stop", "media 7 audio", "speech 6 1 2 3 x" }));
}

TEST_F(DeviceHubFixture, refreshAndPauseAreFannedOutToTheirKinds)
{
    InstallTestFactories();
    m_hub.BuildOtherBlock(Block(kSpeechBlock, 1));
    m_hub.BuildOtherBlock(Block(kMediaFileBlock, 2));
    m_hub.BuildOtherBlock(Block(kSpeechBlock, 3));
    m_hub.Refresh();
    m_hub.Pause();
    m_hub.RunStart();
    m_hub.RunStop();
    // Refresh ticks both speech blocks in the order they were built, passing over the media block
    // between them, and Pause reaches only the media file. Starting and stopping a run adds
    // nothing for these two kinds.
    EXPECT_EQ(m_log, (Log { "speech 1 tick", "speech 3 tick", "media 2 pause" }));
}

TEST_F(DeviceHubFixture, deviceTimersDriveTheirKinds)
{
    InstallTestFactories();
    m_hub.BuildOtherBlock(Block(kSensorsBlock, 1));
    m_hub.BuildOtherBlock(Block(kSmsBlock, 2));
    m_hub.BuildOtherBlock(Block(kSerialBlock, 3, 0));
    m_hub.BuildOtherBlock(Block(kSerialBlock, 4, 1));
    DeviceTimers& timers = m_hub.Timers();
    timers.RestartSensorTimer(1000);
    timers.RestartSensorTimer(15); // the last sensors block's period wins, on the one timer
    timers.EnsureSensorTimer(700); // an existing timer keeps its period
    EXPECT_EQ(timers.SensorTimer()->interval(), 15);
    timers.AddSmsTimer(15);
    timers.AddSerialTimer(5);
    QTimer* first = timers.SerialTimer();
    timers.AddSerialTimer(6);
    EXPECT_NE(timers.SerialTimer(), first); // the newest is the window's; both run
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(timers.SerialTimerCount(), 2);
    const auto seen = [this](const std::string& entry) {
        return std::count(m_log.begin(), m_log.end(), entry);
    };
    // qWaitFor runs the event loop, without which no timer would fire, and returns as soon as the
    // condition holds. Asking for more than one connect on each link shows that the ticks go on
    // after the first.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return seen("sensors update") > 0 && seen("sms tick") > 0 && seen("serial 0 connect") > 1
            && seen("serial 1 connect") > 1;
    }));
}

// A period of 0 (or less) would fire on every turn of the event loop.
TEST_F(DeviceHubFixture, deviceTimersHaveAFloor)
{
    DeviceTimers& timers = m_hub.Timers();
    timers.RestartSensorTimer(0);
    EXPECT_EQ(timers.SensorTimer()->interval(), DeviceTimers::kMinPeriodMs);
    timers.RestartSensorTimer(-5);
    EXPECT_EQ(timers.SensorTimer()->interval(), DeviceTimers::kMinPeriodMs);
    timers.AddSmsTimer(0);
    timers.AddSerialTimer(0);
    timers.AddSerialTimer(-1);
    // One sensor timer, one SMS timer and two serial timers make 4. Restarting the sensor timer
    // twice has not added another, whereas each AddSerialTimer call does.
    EXPECT_EQ(m_window.findChildren<QTimer*>().size(), 4);
    for (QTimer* timer : m_window.findChildren<QTimer*>())
        EXPECT_EQ(timer->interval(), DeviceTimers::kMinPeriodMs);
}

TEST_F(DeviceHubFixture, timersGoWithTheHub)
{
    QPointer<QTimer> timer;
    {
        DeviceServices hub(&m_window);
        hub.Timers().AddSmsTimer(1);
        // The fixture's own hub uses the same window but has made no timers, so the one found
        // belongs to the inner hub.
        timer = hub.Timers().SmsTimerCount() ? m_window.findChild<QTimer*>() : nullptr;
        ASSERT_TRUE(timer);
    }
    // The window, the timer's parent, is still alive, so it is the hub that must have deleted the
    // timer. No event loop runs in between, so a deletion put off to a later turn would fail here.
    EXPECT_TRUE(timer.isNull());
}

} // namespace
