// The SMS spool: records dropped into the inbox are handed over once each, in name order, with
// their age grown by the time they waited; sent messages land in the outbox whole; the phone's
// SMS permissions gate both.
#include "platform/Permissions.h"
#include "platform/devices/SmsSpool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using QorvPlatform::SmsSpool;

class Spool : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    void TearDown() override { QorvPlatform::SetPermissionAnswerForTests(true); }

    // A record file in the inbox, modified `agoMs` before the spool's clock.
    void Drop(const QString& name, const QByteArray& record, int64_t agoMs = 0)
    {
        QFile file(QDir(m_spool.InboxFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record);
        file.flush(); // before the time is set: a later write would set it again
        file.setFileTime(
            QDateTime::fromMSecsSinceEpoch(m_now - agoMs), QFileDevice::FileModificationTime);
    }

    QByteArray Read(int size = 512)
    {
        QByteArray buffer(size, '\0');
        const int count = m_spool.ReadSms(buffer.data(), size);
        return count > 0 ? buffer.left(count) : QByteArray();
    }

    QStringList Outbox() const
    {
        return QDir(m_spool.OutboxFolder()).entryList(QDir::Files, QDir::Name);
    }

    QByteArray Sent(const QString& name) const
    {
        QFile file(QDir(m_spool.OutboxFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    SmsSpool m_spool { m_folder.path() };
    int64_t m_now = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
};

TEST_F(Spool, makesItsFoldersAndNamesThemAfterTheSetting)
{
    EXPECT_TRUE(QDir(m_folder.path() + "/inbox").exists());
    EXPECT_TRUE(QDir(m_folder.path() + "/outbox").exists());
    EXPECT_EQ(SmsSpool::FolderFor("/project"), QString("/project/sms"));
    qputenv(SmsSpool::kSpoolEnv, "/elsewhere");
    EXPECT_EQ(SmsSpool::FolderFor("/project"), QString("/elsewhere"));
    qunsetenv(SmsSpool::kSpoolEnv);
}

TEST_F(Spool, recordsAreHandedOverOnceInNameOrder)
{
    m_spool.SetClockForTests([this] { return m_now; });
    Drop("2.sms", "0#1#+15550002#0#second");
    Drop("1.sms", "0#1#+15550001#0#first");
    Drop("3.tmp", "0#1#+15550003#0#not yet");
    EXPECT_EQ(Read(), QByteArray("0#1#+15550001#0#first"));
    EXPECT_EQ(Read(), QByteArray("0#1#+15550002#0#second"));
    EXPECT_EQ(Read(), QByteArray());
    EXPECT_EQ(QDir(m_spool.InboxFolder()).entryList(QDir::Files), QStringList { "3.tmp" });
}

TEST_F(Spool, ageGrowsByTheTimeTheRecordWaited)
{
    m_spool.SetClockForTests([this] { return m_now; });
    Drop("1.sms", "0#1#n#500#text#with#hashes", 2000);
    EXPECT_EQ(Read(), QByteArray("0#1#n#2500#text#with#hashes"));
    // A file dated later than now has not waited; one without a number as age stays as it is.
    Drop("2.sms", "0#1#n#500#t", -60000);
    EXPECT_EQ(Read(), QByteArray("0#1#n#500#t"));
    Drop("3.sms", "0#1#n#soon#t", 2000);
    EXPECT_EQ(Read(), QByteArray("0#1#n#soon#t"));
    EXPECT_EQ(SmsSpool::AgedRecord("a#b#c", 5), QByteArray("a#b#c"));
    EXPECT_EQ(SmsSpool::AgedRecord("0#0#n#9223372036854775800#t", 100),
        QByteArray("0#0#n#9223372036854775807#t"));
}

TEST_F(Spool, aRecordLargerThanTheBufferIsCut)
{
    Drop("1.sms", "0#1#n#0#" + QByteArray(600, 'x'));
    EXPECT_EQ(Read(512).size(), 512);
    EXPECT_EQ(Read(), QByteArray());
}

TEST_F(Spool, sentMessagesLandWholeInTheOutboxInSendOrder)
{
    ASSERT_TRUE(m_spool.SendSms(1, 7, "+15550001", "r=2.5"));
    ASSERT_TRUE(m_spool.SendSms(0, -1, "+15550002", QByteArray("a\0b", 3)));
    const QStringList sent = Outbox();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].endsWith(".sms"));
    EXPECT_EQ(Sent(sent[0]), QByteArray("1#7#+15550001#r=2.5"));
    EXPECT_EQ(Sent(sent[1]), QByteArray("0#-1#+15550002#a\0b", 18));
}

TEST_F(Spool, sendingFailsWhenTheOutboxCannotBeWritten)
{
    ASSERT_TRUE(QDir(m_spool.OutboxFolder()).removeRecursively());
    QFile blocker(m_spool.OutboxFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    EXPECT_FALSE(m_spool.SendSms(0, 0, "n", "t"));
}

TEST_F(Spool, refusedPermissionsReadAndSendNothing)
{
    m_spool.SetClockForTests([this] { return m_now; });
    Drop("1.sms", "0#1#n#0#t");
    QorvPlatform::SetPermissionAnswerForTests(false);
    EXPECT_EQ(Read(), QByteArray());
    EXPECT_FALSE(m_spool.SendSms(0, 0, "n", "t"));
    EXPECT_TRUE(Outbox().isEmpty());
    QorvPlatform::SetPermissionAnswerForTests(true);
    EXPECT_EQ(Read(), QByteArray("0#1#n#0#t")); // the message waited
}

} // namespace
