#pragma once

#include "platform/devices/SmsGateway.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

// The desktop's SMS side: two spool folders in place of the phone's messages.
// - "inbox": one file per received message, named "*.sms", holding the raw SMS record
//   "SIM#SUBID#NUMBER#AGE_MS#TEXT" (Latin-1). Files are taken in name order; each is handed
//   over once and then removed. The age a file states grows by the time the file has waited
//   (now minus its modification time), as a phone's message ages while it is not read.
// - "outbox": one file per sent message, "SIM#SUBID#NUMBER#TEXT", written under a temporary
//   name and renamed when complete, named by the send time and a running number so that name
//   order is send order.
// Files of other names (a message still being written, say) are left alone. Reading needs the
// "android.permission.READ_SMS" and "android.permission.RECEIVE_SMS" permissions, sending
// "android.permission.SEND_SMS", as on the phone (platform/Permissions.h). docs/sensors-sms.md has
// the formats.
//
// Threads: one caller thread. Files are read and written without locks; a user who drops a file
// writes it elsewhere and moves it in.
namespace QorvPlatform {

class SmsSpool : public SmsGateway
{
public:
    static constexpr const char* kSpoolEnv = "QORV_SMS_SPOOL";
    static constexpr const char* kSuffix = ".sms";

    // The spool folder `folder` with its two subfolders (made when missing).
    explicit SmsSpool(const QString& folder);

    // The spool folder of a project: QORV_SMS_SPOOL when set, else "<project>/sms".
    static QString FolderFor(const QString& projectFolder);

    int ReadSms(char* buffer, int size) override;
    bool SendSms(
        int simSlot, int subscriptionId, const QByteArray& number, const QByteArray& text) override;

    QString InboxFolder() const { return m_inbox; }
    QString OutboxFolder() const { return m_outbox; }

    // Test double of the clock: milliseconds since the epoch (default: the system clock).
    void SetClockForTests(std::function<int64_t()> nowMs) { m_nowMs = std::move(nowMs); }

    // The record with its age field grown by `waitedMs` (saturating); a record without five
    // fields or with an age that is not a number is returned as it is.
    static QByteArray AgedRecord(const QByteArray& record, int64_t waitedMs);

private:
    QString NextInboxFile() const;

    QString m_inbox;
    QString m_outbox;
    QSet<QString> m_taken; // files handed over that could not be removed
    uint32_t m_sent = 0;
    std::function<int64_t()> m_nowMs;
};

} // namespace QorvPlatform
