// The sensors object as a panel uses it here: the replaying Qt Sensors backend behind the twelve
// Qt sensors, the platform GPS source behind slot 12, the sensors block and InitSensor, and the
// model thread reading slots while the sensor timer writes them.
#include "CoreTestSupport.h"
#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/sensors/Sensors.h"
#include "app/devices/sensors/SensorsService.h"
#include "platform/Permissions.h"
#include "platform/devices/GpsSource.h"
#include "platform/devices/ReplaySensorBackend.h"

#include <QSensor>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>

namespace {

using QorvPlatform::SensorReplay;
using Values = std::array<float, 3>;

constexpr int kWaitMs = 10000;

// A panel's device hub with a project folder of its own; replay, GPS settings and permissions
// are put back after each test.
class SensorsFixture : public testing::Test
{
protected:
    SensorsFixture() { CoreTest::MainWindow().m_project = m_folder.path(); }

    ~SensorsFixture() override
    {
        m_hub.reset();
        QorvPlatform::ClearSensorReplayForTests();
        QorvPlatform::SetGpsSourceFactoryForTests(nullptr);
        QorvPlatform::SetPermissionAnswerForTests(true);
        qunsetenv(QorvPlatform::kGpsFixEnv);
        qunsetenv(QorvPlatform::kGpsNmeaEnv);
        CoreTest::MainWindow().m_project = "/project";
        TakeMessages();
    }

    // A sensors block with five selectors and a period, as "simpnl.cfg" holds it.
    bool BuildSensorsBlock(std::array<int, 5> selectors, const QString& periodMs)
    {
        UI_PNL_OTH_BLK_STRUCT block;
        block.custom_type = kSensorsBlock;
        for (int i = 0; i < 5; ++i)
            block.blk_para_gen << "Sensors%Sensor " + QString::number(i + 1) + "%"
                    + QString::number(selectors[i]) + "%" + QString::number(selectors[i]);
        block.blk_para_gen << "Sensors%Period%" + periodMs + "%0";
        return m_hub->OtherBlocks().Build(&block);
    }

    SensorsService& Kind() { return m_hub->Sensors(); }

    // The slot as the model thread reads it.
    Values Slot(int slot)
    {
        Values values { -1.0f, -1.0f, -1.0f };
        m_hub->ServeSensorData(slot, values.data());
        return values;
    }

    bool WaitForSlot(int slot, const Values& expected)
    {
        return QTest::qWaitFor([&] { return Slot(slot) == expected; }, kWaitMs);
    }

    static std::vector<LogMessage> TakeMessages()
    {
        QVector<LogMessage> messages = DataSingleton::Inst()->Messages().TakeAll();
        return std::vector<LogMessage>(messages.begin(), messages.end());
    }

    static std::vector<QString> MessagesAt(int level)
    {
        std::vector<QString> texts;
        for (const LogMessage& message : TakeMessages())
            if (message.level == level)
                texts.push_back(message.text);
        return texts;
    }

    QTemporaryDir m_folder;
    QWidget m_window;
    std::unique_ptr<DeviceServices> m_hub = std::make_unique<DeviceServices>(&m_window);
};

TEST_F(SensorsFixture, replayedSensorsReachTheModelsSlotsOnTheTimer)
{
    QorvPlatform::SetSensorReplayForTests(SensorReplay::FromFile("0 accelerometer 0.5 -1 9.81\n"
                                                                 "0 compass 90\n"
                                                                 "300 compass 180\n"));
    ASSERT_TRUE(BuildSensorsBlock({ 1, 7, 2, 0, 0 }, "20"));
    ASSERT_NE(Kind().DeviceSensors(), nullptr);
    EXPECT_EQ(m_hub->Timers().SensorTimer()->interval(), 20);
    EXPECT_TRUE(WaitForSlot(0, { 0.5f, -1.0f, 9.81f }));
    EXPECT_TRUE(WaitForSlot(6, { 90.0f, 0.0f, 0.0f }) || Slot(6)[0] == 180.0f);
    // The replay moves on: the compass turns after 300 ms.
    EXPECT_TRUE(WaitForSlot(6, { 180.0f, 0.0f, 0.0f }));
    // The gyroscope is one this device lacks: never active, its slot stays 0.
    EXPECT_FALSE(Kind().DeviceSensors()->Sensor(1)->isActive());
    EXPECT_EQ(Slot(1), (Values { 0.0f, 0.0f, 0.0f }));
}

// The model thread reads the slots while the sensor timer writes them; each read is one
// reading's three values (ThreadSanitizer watches the hand-over).
TEST_F(SensorsFixture, modelThreadReadsWholeReadingsWhileTheTimerWrites)
{
    QByteArray replay = "loop 40\n";
    for (int ms = 0; ms < 40; ms += 2)
        replay += QByteArray::number(ms) + " accelerometer " + QByteArray::number(ms) + " "
            + QByteArray::number(ms) + " " + QByteArray::number(ms) + "\n";
    QorvPlatform::SetSensorReplayForTests(SensorReplay::FromFile(replay));
    ASSERT_TRUE(BuildSensorsBlock({ 1, 0, 0, 0, 0 }, "1"));
    std::atomic<bool> stop { false };
    std::atomic<int> mixed { 0 };
    std::set<float> seen;
    std::thread model([&] {
        while (!stop.load()) {
            float values[3] = {};
            m_hub->ServeSensorData(0, values);
            if (values[0] != values[1] || values[1] != values[2])
                ++mixed;
            seen.insert(values[0]);
        }
    });
    QTest::qWait(400);
    stop = true;
    model.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(SensorsFixture, blockSelectorsSwitchTheirSensorsAndTheLastPeriodWins)
{
    QorvPlatform::SetSensorReplayForTests(
        SensorReplay::FromSetting("rotation=1,2,3;distance=0.25;ambientlight=3;light=420"));
    ASSERT_TRUE(BuildSensorsBlock({ 3, 0, 5, 0, 0 }, "50"));
    ASSERT_TRUE(BuildSensorsBlock({ 6, 0, 0, 0, 14 }, "40"));
    Sensors* sensors = Kind().DeviceSensors();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sensors->Sensor(2)->isActive(); }, kWaitMs));
    for (int slot : { 2, 4, 5 })
        EXPECT_TRUE(sensors->Sensor(slot)->isActive()) << slot;
    for (int slot : { 0, 1, 3, 6, 7, 8, 9, 10, 11 })
        EXPECT_FALSE(sensors->Sensor(slot)->isActive()) << slot;
    EXPECT_EQ(m_hub->Timers().SensorTimer()->interval(), 40);
    // The ambient light slot holds the level as a small whole number; lux is slot 5.
    EXPECT_TRUE(WaitForSlot(4, { 3.0f, 0.0f, 0.0f }));
    EXPECT_TRUE(WaitForSlot(5, { 420.0f, 0.0f, 0.0f }));
    EXPECT_TRUE(WaitForSlot(2, { 1.0f, 2.0f, 3.0f }));
    // A later InitSensor keeps the blocks' period.
    Kind().InitSensor(12, 500);
    EXPECT_EQ(m_hub->Timers().SensorTimer()->interval(), 40);
}

TEST_F(SensorsFixture, slotsOutsideTheTableCopyNothing)
{
    ASSERT_TRUE(BuildSensorsBlock({ 0, 0, 0, 0, 0 }, "20"));
    EXPECT_EQ(Slot(13), (Values { -1.0f, -1.0f, -1.0f }));
    EXPECT_EQ(Slot(-1), (Values { -1.0f, -1.0f, -1.0f }));
    EXPECT_EQ(Slot(12), (Values { 0.0f, 0.0f, 0.0f }));
    // No sensors object: the callback writes nothing.
    DeviceServices empty(&m_window);
    float out[3] = { -1.0f, -1.0f, -1.0f };
    empty.ServeSensorData(0, out);
    EXPECT_EQ(out[0], -1.0f);
}

TEST_F(SensorsFixture, gpsFixOf12AndAHalfDegreesReadsAs12500)
{
    qputenv(QorvPlatform::kGpsFixEnv, "12.5,45.25,100");
    Kind().InitSensor(Sensors::kGpsSlot, 20);
    EXPECT_EQ(m_hub->Timers().SensorTimer()->interval(), 20);
    EXPECT_TRUE(WaitForSlot(12, { 12500.0f, 45250.0f, 100000.0f }));
    float latitude = 0, longitude = 0, altitude = 0;
    Kind().DeviceSensors()->Gps(latitude, longitude, altitude);
    EXPECT_EQ(latitude, 12500.0f);
    EXPECT_EQ(DataSingleton::GetSensorPtr(), Kind().DeviceSensors());
}

TEST_F(SensorsFixture, nmeaLogDrivesAMovingFix)
{
    qputenv(QorvPlatform::kGpsNmeaEnv, QORV_TEST_DATA_DIR "/gps/moving.nmea");
    Kind().InitSensor(Sensors::kGpsSlot, 10);
    std::vector<Values> fixes;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const Values fix = Slot(12);
            if (fix[0] != 0.0f && (fixes.empty() || fixes.back() != fix))
                fixes.push_back(fix);
            return fix[0] >= 12507.0f;
        },
        kWaitMs));
    // The log's eight fixes, 150 ms apart: 0.001 degrees north, 0.002 east and 1 m up each.
    ASSERT_GE(fixes.size(), 3u);
    for (size_t i = 1; i < fixes.size(); ++i) {
        EXPECT_GT(fixes[i][0], fixes[i - 1][0]);
        EXPECT_GT(fixes[i][1], fixes[i - 1][1]);
        EXPECT_GT(fixes[i][2], fixes[i - 1][2]);
    }
    EXPECT_NEAR(fixes.back()[0], 12507.0f, 0.01f);
    EXPECT_NEAR(fixes.back()[1], 45264.0f, 0.01f);
    EXPECT_NEAR(fixes.back()[2], 107000.0f, 0.01f);
}

TEST_F(SensorsFixture, refusedLocationIsSaidOnceAndTheSlotStaysZero)
{
    qputenv(QorvPlatform::kGpsFixEnv, "12.5,45.25,100");
    QorvPlatform::SetPermissionAnswerForTests(false);
    TakeMessages();
    Kind().InitSensor(Sensors::kGpsSlot, 10);
    Kind().DeviceSensors()->SetActive(Sensors::kGpsSlot, true);
    EXPECT_EQ(MessagesAt(3),
        (std::vector<QString> { "Failed to get GPS coarse location permissions",
            "Failed to get GPS fine location permissions",
            "Failed to get GPS background location permissions" }));
    QTest::qWait(100);
    EXPECT_EQ(Slot(12), (Values { 0.0f, 0.0f, 0.0f }));
    EXPECT_TRUE(Kind().DeviceSensors()->GpsSensor().IsOn());
}

// A location service that counts what it is told.
class CountingGps : public QorvPlatform::GpsSource
{
public:
    explicit CountingGps(std::vector<bool>& calls)
        : m_calls(calls)
    {
    }
    void SetActive(bool on) override { m_calls.push_back(on); }
    bool IsActive() const override { return false; }
    void UpdateLocation() override { }
    double Latitude() const override { return 0; }
    double Longitude() const override { return 0; }
    double Altitude() const override { return 0; }

private:
    std::vector<bool>& m_calls;
};

TEST_F(SensorsFixture, gpsIsSwitchedOnOnlyAndEveryCallRepeatsItsState)
{
    std::vector<bool> calls;
    QorvPlatform::SetGpsSourceFactoryForTests(
        [&calls] { return std::make_unique<CountingGps>(calls); });
    QorvPlatform::SetPermissionAnswerForTests(false);
    TakeMessages();
    Kind().InitSensor(Sensors::kGpsSlot, 10);
    Sensors* sensors = Kind().DeviceSensors();
    sensors->SetActive(Sensors::kGpsSlot, true);
    EXPECT_EQ(MessagesAt(3).size(), 3u); // the permissions are asked the first time only
    sensors->SetActive(Sensors::kGpsSlot, false);
    EXPECT_EQ(calls, (std::vector<bool> { true, true, true }));
}

TEST_F(SensorsFixture, badSettingsAreSaidInTheMessageWindow)
{
    qputenv(QorvPlatform::kGpsFixEnv, "north");
    qputenv(QorvPlatform::kSensorValuesEnv, "accelerometer=x");
    TakeMessages();
    Kind().InitSensor(0, 10);
    qunsetenv(QorvPlatform::kSensorValuesEnv);
    const std::vector<QString> warnings = MessagesAt(2);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "GPS: QORV_GPS_FIX is not \"latitude,longitude[,altitude]\"");
    EXPECT_EQ(warnings[1], "Sensors: QORV_SENSOR_VALUES: item 1: \"x\" is not a finite number");
}

} // namespace
