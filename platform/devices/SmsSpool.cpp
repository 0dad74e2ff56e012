/*
 * Exchanges SMS records with the user through files in two folders. ReadSms checks the
 * permissions, takes the first inbox file by name, removes it and returns its record with the age
 * brought up to date. SendSms checks its own permission and writes one outbox file per message.
 * Both read the time through m_nowMs, so a test clock governs ages and outbox names alike.
 */
#include "platform/devices/SmsSpool.h"

#include "platform/Permissions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <limits>

namespace QorvPlatform {

namespace {

bool Allowed(std::initializer_list<const char*> permissions)
{
    for (const char* permission : permissions)
        if (!CheckPermission(QString::fromLatin1(permission)))
            return false;
    return true;
}

// a + b without overflow, held at the ends of the range.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    // The room left is tested before adding, because signed overflow is undefined: at the maximum
    // minus 5, adding 10 returns the maximum.
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b)
        return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

} // namespace

SmsSpool::SmsSpool(const QString& folder)
    : m_inbox(QDir(folder).filePath("inbox"))
    , m_outbox(QDir(folder).filePath("outbox"))
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    QDir().mkpath(m_inbox);
    QDir().mkpath(m_outbox);
}

QString SmsSpool::FolderFor(const QString& projectFolder)
{
    const QString setting = qEnvironmentVariable(kSpoolEnv);
    return setting.isEmpty() ? QDir(projectFolder).filePath("sms") : setting;
}

QString SmsSpool::NextInboxFile() const
{
    // The folder is listed anew at each call, so files that arrive between polls are found.
    const QStringList names = QDir(m_inbox).entryList(
        { QString("*") + kSuffix }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names)
        if (!m_taken.contains(name))
            return name;
    return QString();
}

int SmsSpool::ReadSms(char* buffer, int size)
{
    // Without both permissions the files stay in the inbox and can still be read once access is
    // granted.
    if (!buffer || size <= 0
        || !Allowed({ "android.permission.READ_SMS", "android.permission.RECEIVE_SMS" }))
        return 0;
    const QString name = NextInboxFile();
    if (name.isEmpty())
        return 0;
    const QString path = QDir(m_inbox).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // One record a file: more than the buffer holds is cut, as the phone's side would.
    const QByteArray record = file.read(size);
    const QDateTime modified = QFileInfo(file).lastModified();
    file.close();
    // A file that cannot be removed is remembered by name; otherwise the next poll would hand it
    // over again.
    if (!QFile::remove(path))
        m_taken.insert(name);
    // A modification time ahead of the clock counts as no wait, so the age never shrinks.
    const int64_t waited = std::max<int64_t>(0, m_nowMs() - modified.toMSecsSinceEpoch());
    // Cut again, because the age can gain digits: 999 plus 1 makes the record one byte longer. No
    // terminating zero is added.
    const QByteArray aged = AgedRecord(record, waited).left(size);
    std::memcpy(buffer, aged.constData(), size_t(aged.size()));
    return aged.size();
}

QByteArray SmsSpool::AgedRecord(const QByteArray& record, int64_t waitedMs)
{
    int separators[4];
    int found = 0;
    for (int i = 0; i < record.size() && found < 4; ++i)
        if (record[i] == '#')
            separators[found++] = i;
    // Only the first four "#" separate fields; later ones belong to the text. With a wait of 50,
    // "0#1#N#100#a#b" becomes "0#1#N#150#a#b".
    if (found < 4 || waitedMs == 0)
        return record;
    const QByteArray age = record.mid(separators[2] + 1, separators[3] - separators[2] - 1);
    bool ok = false;
    const qlonglong stated = age.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return record;
    return record.left(separators[2] + 1)
        + QByteArray::number(qlonglong(SaturatingAdd(stated, waitedMs)))
        + record.mid(separators[3]);
}

bool SmsSpool::SendSms(
    int simSlot, int subscriptionId, const QByteArray& number, const QByteArray& text)
{
    if (!Allowed({ "android.permission.SEND_SMS" }))
        return false;
    // The running number, padded to six digits, keeps names distinct and in order within one
    // millisecond. It also advances when the write fails.
    const QString name
        = QString("%1-%2%3")
              .arg(QDateTime::fromMSecsSinceEpoch(m_nowMs()).toString("yyyyMMdd-HHmmss-zzz"))
              .arg(++m_sent, 6, 10, QChar('0'))
              .arg(kSuffix);
    // Written under a temporary name and renamed when complete: a reader never sees half.
    QSaveFile file(QDir(m_outbox).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray record = QByteArray::number(simSlot) + '#' + QByteArray::number(subscriptionId)
        + '#' + number + '#' + text;
    // Returning before commit() discards the temporary file, so a short write leaves nothing in
    // the outbox.
    if (file.write(record) != record.size())
        return false;
    return file.commit();
}

} // namespace QorvPlatform
