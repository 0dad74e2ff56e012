// The SMS service as a phone user meets it here: a record dropped into the spool's inbox is
// read on an SMS timer tick, interpreted in the model's SMS callback (on a thread of its own,
// as the model thread calls it) against the model's buffers, and answered into the outbox on a
// later tick.
#include "CoreTestSupport.h"
#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/sensors/Sensors.h"
#include "app/devices/sensors/SensorsService.h"
#include "app/devices/sms/SimAndroidSms.h"
#include "app/devices/sms/SmsService.h"
#include "platform/Permissions.h"
#include "platform/devices/GpsSource.h"
#include "platform/devices/SmsSpool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr const char* kNumber = "+15550004567";
constexpr const char* kOther = "+15550009999";

// What an SMS block's parameter tables hold.
struct SmsBlock
{
    QString passCode = "4711";
    QString minutes = "15";
    QString intervalMs = "20";
    QStringList numbers { "", "", "", "" };
    QStringList inputTags { "r-0#position", "", "", "", "", "", "", "" };
    int gps = 0;
    QStringList outputTags { "r-0#force", "", "", "", "", "", "", "" };

    QStringList Entries() const
    {
        QStringList entries;
        const auto add = [&entries](const char* group, const QString& name, const QString& text,
                             int number = 0) {
            entries << QString(group) + "%" + name + "%" + text + "%" + QString::number(number);
        };
        add("Sms", "Pass code", passCode);
        add("Sms", "Unused", "");
        add("Sms", "Unused", "");
        add("Sms", "Age", minutes);
        add("Sms", "Interval", intervalMs);
        for (int i = 0; i < 4; ++i)
            add("Sms", QString("Number %1").arg(i + 1), numbers[i]);
        for (int i = 0; i < 8; ++i)
            add("Inputs", QString("Tag %1").arg(i + 1), inputTags[i]);
        add("Inputs", "GPS", "", gps);
        for (int i = 0; i < 8; ++i)
            add("Outputs", QString("Tag %1").arg(i + 1), outputTags[i]);
        return entries;
    }
};

class SmsFixture : public testing::Test
{
protected:
    SmsFixture()
    {
        CoreTest::MainWindow().m_project = m_folder.path();
        const float position = 0.75f;
        std::memcpy(m_in.data(), &position, sizeof(position));
    }

    ~SmsFixture() override
    {
        m_hub.reset();
        QorvPlatform::SetPermissionAnswerForTests(true);
        QorvPlatform::SetGpsSourceFactoryForTests(nullptr);
        CoreTest::MainWindow().m_project = "/project";
        TakeMessages();
    }

    bool Build(const SmsBlock& settings = SmsBlock())
    {
        UI_PNL_OTH_BLK_STRUCT block;
        block.custom_type = kSmsBlock;
        block.blk_para_gen = settings.Entries();
        return m_hub->OtherBlocks().Build(&block);
    }

    QString Inbox() const { return m_folder.path() + "/sms/inbox"; }
    QString Outbox() const { return m_folder.path() + "/sms/outbox"; }

    // A record in the inbox, dated a minute ahead so that it has not waited at all.
    void Drop(const QString& name, const QByteArray& record)
    {
        QFile file(Inbox() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record);
        file.flush();
        file.setFileTime(
            QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }

    void Tick() { m_hub->UpdateSms(); }

    // The model's SMS callback, on a thread of its own as the model thread calls it.
    void ModelStep()
    {
        std::thread model([this] {
            m_hub->ServeSms(m_in.data(), int(m_in.size()), m_out.data(), int(m_out.size()));
        });
        model.join();
    }

    // Drop, read, interpret, answer: the outbox's records afterwards.
    std::vector<QByteArray> Exchange(const QByteArray& record)
    {
        Drop(QString("%1.sms").arg(++m_dropped, 4, 10, QChar('0')), record);
        Tick();
        ModelStep();
        Tick();
        return Sent();
    }

    std::vector<QByteArray> Sent() const
    {
        std::vector<QByteArray> sent;
        for (const QString& name : QDir(Outbox()).entryList({ "*.sms" }, QDir::Files, QDir::Name)) {
            QFile file(Outbox() + "/" + name);
            if (file.open(QIODevice::ReadOnly))
                sent.push_back(file.readAll());
        }
        return sent;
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

    float OutputFloat() const
    {
        float value;
        std::memcpy(&value, m_out.data(), sizeof(value));
        return value;
    }

    QTemporaryDir m_folder;
    QWidget m_window;
    std::unique_ptr<DeviceServices> m_hub = std::make_unique<DeviceServices>(&m_window);
    std::vector<unsigned char> m_in = std::vector<unsigned char>(16, 0);
    std::vector<unsigned char> m_out = std::vector<unsigned char>(16, 0);
    int m_dropped = 0;
};

TEST_F(SmsFixture, readingIsAnsweredToItsSender)
{
    ASSERT_TRUE(Build());
    EXPECT_EQ(MessagesAt(1), std::vector<QString> { "SMS service started" });
    EXPECT_EQ(Exchange("1#7#+15550004567#0#4711,position,help"),
        std::vector<QByteArray> { "1#7#+15550004567#r=0.8,help=tags,itags,otags,ftags" });
    // Messages name the number masked and the reply by its length, never in clear.
    EXPECT_EQ(MessagesAt(1),
        (std::vector<QString> { "Valid SMS received. SIM:1, SubID:7, RemoteNumber:*********567, "
                                "Message:position,help.",
            "SMS Sent: *********567: 33 characters" }));
}

TEST_F(SmsFixture, writeReachesTheModelsOutputBuffer)
{
    ASSERT_TRUE(Build());
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#4711,force=2.5").empty()); // writes answer nothing
    EXPECT_EQ(OutputFloat(), 2.5f);
}

TEST_F(SmsFixture, messagesAsOldAsTheMaximumAgeAreDropped)
{
    ASSERT_TRUE(Build()); // 15 minutes: 900 s
    EXPECT_EQ(Exchange("0#1#+15550004567#899999#4711,help").size(), 1u);
    EXPECT_EQ(Exchange("0#1#+15550004567#900000#4711,help").size(), 1u);
    EXPECT_EQ(Exchange("0#1#+15550004567#-1#4711,help").size(), 2u);
    EXPECT_EQ(Exchange("0#1#+15550004567#99999999999999999999#4711,help").size(), 2u);
    EXPECT_EQ(Exchange("0#1#+15550004567#4711,help").size(), 2u); // four fields
}

TEST_F(SmsFixture, unknownSenderWithTheListSetIsRejectedAtLevelThreeAndNotAnswered)
{
    SmsBlock block;
    block.numbers[1] = kNumber;
    ASSERT_TRUE(Build(block));
    TakeMessages();
    EXPECT_TRUE(Exchange("0#1#+15550009999#0#4711,help,force=1").empty());
    EXPECT_EQ(MessagesAt(3),
        std::vector<QString> { "Valid SMS received from unknown remote/client number. SIM:0, "
                               "SubID:1, RemoteNumber:*********999, Message:help,force=1. "
                               "Message rejected." });
    EXPECT_EQ(OutputFloat(), 0.0f);
    EXPECT_EQ(Exchange("0#1#+15550004567#0#4711,help").size(), 1u);
}

TEST_F(SmsFixture, wrongPassCodeIsNotAnsweredAndRepeatedOnesHoldTheNumberBack)
{
    ASSERT_TRUE(Build());
    TakeMessages();
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#4712,help").empty());
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#4712,force=3").empty());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#4713,help").empty());
    EXPECT_EQ(MessagesAt(2),
        std::vector<QString> { "SMS pass code wrong 3 times from *********567: its messages are "
                               "refused for 10 minutes." });
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#4711,help").empty());
    EXPECT_EQ(Exchange("0#1#+15550009999#0#4711,help").size(), 1u);
    EXPECT_EQ(OutputFloat(), 0.0f);
}

TEST_F(SmsFixture, withoutPassCodeAndNumbersEveryCommandIsRefused)
{
    SmsBlock block;
    block.passCode.clear();
    ASSERT_TRUE(Build(block));
    TakeMessages();
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#x,gps,force=3").empty());
    EXPECT_TRUE(Exchange("0#1#+15550004567#0#x,ip4").empty());
    EXPECT_EQ(OutputFloat(), 0.0f);
    EXPECT_EQ(MessagesAt(2),
        std::vector<QString> { "SMS commands refused: the SMS block sets neither a pass code nor "
                               "an allowed sender number." });
}

TEST_F(SmsFixture, refusedPermissionsAreSaidOnTheSixthTickAndNothingIsRead)
{
    ASSERT_TRUE(Build());
    QorvPlatform::SetPermissionAnswerForTests(false);
    Drop("1.sms", "0#1#+15550004567#0#4711,help");
    TakeMessages();
    for (int tick = 1; tick <= 5; ++tick)
        Tick();
    EXPECT_TRUE(TakeMessages().empty());
    Tick();
    EXPECT_EQ(MessagesAt(3),
        (std::vector<QString> { "Failed to acquire SMS read permissions",
            "Failed to acquire SMS receive permissions",
            "Failed to acquire SMS send permissions" }));
    Tick();
    ModelStep();
    Tick();
    EXPECT_TRUE(TakeMessages().empty()); // no more asking after the sixth tick
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(QDir(Inbox()).entryList(QDir::Files), QStringList { "1.sms" });
    // Granted later: the waiting message is read and answered.
    QorvPlatform::SetPermissionAnswerForTests(true);
    Tick();
    ModelStep();
    Tick();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(SmsFixture, failedSendIsSaidAndNotRetried)
{
    ASSERT_TRUE(Build());
    Drop("1.sms", "0#1#+15550004567#0#4711,help");
    Tick();
    ModelStep();
    ASSERT_TRUE(QDir(Outbox()).removeRecursively());
    QFile blocker(Outbox());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the outbox cannot be written
    TakeMessages();
    Tick();
    EXPECT_EQ(
        MessagesAt(3), std::vector<QString> { "SMS Sent Failed: *********567: 27 characters" });
    Tick();
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SmsFixture, onlyTheNewestOfTwoWaitingMessagesIsInterpreted)
{
    ASSERT_TRUE(Build());
    Drop("1.sms", "0#1#+15550004567#0#4711,force=1");
    Drop("2.sms", "0#1#+15550004567#0#4711,position");
    Tick();
    Tick();
    ModelStep();
    Tick();
    EXPECT_EQ(Sent(), std::vector<QByteArray> { "0#1#+15550004567#r=0.8" });
    EXPECT_EQ(OutputFloat(), 0.0f);
}

TEST_F(SmsFixture, longReplyLeavesAsItsFirst512Characters)
{
    ASSERT_TRUE(Build());
    m_in.assign(400, 1);
    const std::vector<QByteArray> sent = Exchange("0#1#+15550004567#0#4711,b-0-300");
    ASSERT_EQ(sent.size(), 1u);
    const QByteArray prefix = "0#1#+15550004567#";
    EXPECT_EQ(sent[0].size(), prefix.size() + 512);
    EXPECT_TRUE(sent[0].startsWith(prefix + "b=1,1,1,"));
}

// The model thread interprets while the timer reads: a reply goes to the sender it answers,
// whatever the model takes meanwhile (expired messages of someone else included).
TEST_F(SmsFixture, replyGoesToItsOwnSenderWhileOthersArrive)
{
    ASSERT_TRUE(Build());
    std::atomic<bool> stop { false };
    std::vector<unsigned char> in(m_in), out(m_out);
    std::thread model([&] {
        while (!stop.load())
            m_hub->ServeSms(in.data(), int(in.size()), out.data(), int(out.size()));
    });
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        Drop(QString("%1a.sms").arg(round, 3, 10, QChar('0')), "0#1#+15550004567#0#4711,position");
        Drop(QString("%1b.sms").arg(round, 3, 10, QChar('0')),
            "0#2#+15550009999#999999999#4711,gps");
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Tick();
    stop = true;
    model.join();
    const std::vector<QByteArray> sent = Sent();
    EXPECT_GT(sent.size(), 0u);
    for (const QByteArray& record : sent)
        EXPECT_EQ(record, QByteArray("0#1#+15550004567#r=0.8"));
}

TEST_F(SmsFixture, gpsFlagSwitchesTheGpsOnWithTheSmsInterval)
{
    qputenv(QorvPlatform::kGpsFixEnv, "12.5,45.25,100");
    SmsBlock block;
    block.gps = 1;
    block.intervalMs = "30";
    ASSERT_TRUE(Build(block));
    qunsetenv(QorvPlatform::kGpsFixEnv);
    Sensors* sensors = m_hub->Sensors().DeviceSensors();
    ASSERT_NE(sensors, nullptr);
    EXPECT_TRUE(sensors->GpsSensor().IsOn());
    ASSERT_NE(m_hub->Timers().SensorTimer(), nullptr);
    EXPECT_EQ(m_hub->Timers().SensorTimer()->interval(), 30);
    m_hub->UpdateSensors();
    EXPECT_EQ(Exchange("0#1#+15550004567#0#4711,gps"),
        std::vector<QByteArray> { "0#1#+15550004567#gps=12500.00000,45250.00000,100000.00000" });
}

TEST_F(SmsFixture, onlyTheFirstSmsBlockMakesAService)
{
    ASSERT_TRUE(Build());
    EXPECT_FALSE(Build());
    EXPECT_EQ(m_hub->Timers().SmsTimerCount(), 1);
    EXPECT_FALSE(m_hub->Sensors().DeviceSensors()); // no GPS flag, no sensors block
}

TEST_F(SmsFixture, blockSettings)
{
    SmsBlock block;
    block.minutes = "2";
    block.numbers = QStringList { "", "+1", "", "+2" };
    block.gps = 3;
    UI_PNL_OTH_BLK_STRUCT record;
    record.blk_para_gen = block.Entries();
    std::unique_ptr<PARA_DLG_DATA, void (*)(PARA_DLG_DATA*)> tables(
        SimUIPnlHelper::GetParaData(&record), SimUIPnlHelper::DeleteParaData);
    SMS_SETTINGS settings = SmsService::SettingsOf(*tables);
    EXPECT_EQ(settings.passCode, "4711");
    EXPECT_EQ(settings.maxAgeSeconds, 120u);
    EXPECT_EQ(settings.intervalMs, 20u);
    EXPECT_TRUE(settings.gps);
    EXPECT_EQ(settings.numbers[1], "+1");
    EXPECT_EQ(settings.numbers[3], "+2");
    EXPECT_EQ(settings.inputTags.size(), 8);
    EXPECT_EQ(settings.outputTags[0], "r-0#force");

    // Minutes far out of range are held within the field.
    for (const auto& [minutes, seconds] : { std::pair<const char*, uint32_t> { "-5", 0u },
             { "2147483647", 4294967295u }, { "x", 0u } }) {
        block.minutes = minutes;
        record.blk_para_gen = block.Entries();
        tables.reset(SimUIPnlHelper::GetParaData(&record));
        EXPECT_EQ(SmsService::SettingsOf(*tables).maxAgeSeconds, seconds) << minutes;
    }
    // An empty pass-code entry asks for none; a block without one keeps the default.
    block.passCode.clear();
    record.blk_para_gen = block.Entries();
    tables.reset(SimUIPnlHelper::GetParaData(&record));
    EXPECT_EQ(SmsService::SettingsOf(*tables).passCode, "");
    EXPECT_EQ(SmsService::SettingsOf(PARA_DLG_DATA()).passCode, kDefaultSmsPassCode);
}

TEST_F(SmsFixture, numbersAndTextsLeaveAsLatin1Bytes)
{
    auto spool = std::make_unique<QorvPlatform::SmsSpool>(m_folder.path() + "/sms");
    SimAndroidSms service(std::move(spool), nullptr);
    EXPECT_TRUE(
        service.SendSms(0, 1, QString("+1555") + QChar(0x20AC), QString("caf") + QChar(0xE9)));
    const std::vector<QByteArray> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], QByteArray("0#1#+1555\0#caf\xE9", 15));
    // Numbers are cut to 32 characters.
    EXPECT_TRUE(service.SendSms(0, 1, QString(40, '7'), "t"));
    EXPECT_EQ(Sent().back(), "0#1#" + QByteArray(32, '7') + "#t");
}

TEST_F(SmsFixture, numberCheck)
{
    SimAndroidSms service(nullptr, nullptr);
    EXPECT_TRUE(service.IsNumberValid("anyone"));
    SMS_SETTINGS settings;
    settings.numbers[2] = kNumber;
    service.Initialize(settings);
    EXPECT_TRUE(service.IsNumberValid(kNumber));
    EXPECT_FALSE(service.IsNumberValid(kOther));
}

} // namespace
