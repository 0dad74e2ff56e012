#pragma once

#include "app/devices/sms/logic/SmsPassCodeGuard.h"
#include "app/devices/sms/logic/SmsSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class SmsReadings;

// The SMS command language: the text of one received message in, the reply text out. A message
// is a pass code and commands separated by ","; a command is a keyword (readings, tags, help) or
// a tag expression "TYPE-START[-COUNT][=VALUE]" (or a tag name standing for one) that reads the
// model's input buffer or writes its output buffer. docs/sensors-sms.md describes it for users.
//
// Safe forms of the language: with neither a pass code nor an allowed sender number set, every
// command is refused (said once at level 2); the pass code is compared in constant time and a
// number that keeps sending wrong ones is refused for a while (SmsPassCodeGuard); numbers show
// masked in messages; a start or count that is not a whole number in range refuses that read or
// write; a tag name replaces a whole item (its part before "="), never a part of one; bounds are
// checked in 64 bits; values are read without locale and held within their type; the reply
// stops growing at what can be sent.
//
// Threads: the model thread, inside the model's SMS callback, while its buffers are valid. The
// settings are fixed when the object is made; the readings object copies hand-over values.
class SmsCommandLanguage
{
public:
    // Messages at level 1 (received), 2 (refusals) and 3 (unknown sender).
    using Report = std::function<void(int level, const QString& text)>;

    // Longest reply that can be sent; the reply is built up to one character more, the place of
    // a final "," that the end removes, so what is sent is the same as a reply built in full.
    static constexpr int kMaxReply = 512;
    // The host of the map-search link of "gpsurl" unless the service sets another.
    static constexpr const char* kDefaultMapSearchHost = "www.google.com";

    // The sender of a message, as the phone's SMS side names it.
    struct Sender
    {
        int32_t simSlot = -1;
        int32_t subscriptionId = -1;
        QString number;
    };

    // `readings` may be null (every reading 0); neither it nor `report` is owned.
    SmsCommandLanguage(const SMS_SETTINGS& settings, SmsReadings* readings, Report report);

    void SetMapSearchHost(const QString& host) { m_mapSearchHost = host; }

    // The reply to a message from `sender` received at `nowMs` (a monotonic clock), empty when
    // nothing is to be sent. `in` holds `inLength` bytes to read, `out` `outLength` bytes to write.
    QString ProcessRecvdMsg(const QString& text, const Sender& sender, int64_t nowMs,
        const unsigned char* in, int inLength, unsigned char* out, int outLength);

    // The name of a tag entry "code#name": the text after the first "#" unless that "#" comes
    // first; empty otherwise.
    static QString GetInputHumanTag(const QString& entry);
    // The code of the first of the eight entries of `tags` that is exactly "code#name" with this
    // name (trimmed); empty when none is.
    static QString GetMatchingCodeFromTags(QString name, const QString* tags);

private:
    class Reply;

    bool MayAccept(const QString& passCodeItem, const Sender& sender, int64_t nowMs);
    bool HasAllowedNumbers() const;
    bool IsKnownSender(const QString& number) const;
    void AppendKeyword(const QString& item, Reply& reply);
    void AppendReading(const QString& item, Reply& reply);
    // The one value of "mag", "light" or "temp"; 0 without readings.
    float SingleReading(const QString& item) const;
    QString TagsPiece(const QStringList& tags) const;
    // Steps of one item that is not (only) a keyword; false when the message ends here.
    bool RunTagExpression(QString item, const unsigned char* in, int inLength, unsigned char* out,
        int outLength, Reply& reply);
    void ReadValues(const QString& typeField, ushort type, int32_t start, int32_t count,
        const unsigned char* in, int inLength, Reply& reply);
    bool WriteAt(
        ushort type, int32_t start, const QString& value, unsigned char* out, int outLength);

    const SMS_SETTINGS m_settings;
    SmsReadings* m_readings;
    Report m_report;
    QString m_mapSearchHost = kDefaultMapSearchHost;
    SmsPassCodeGuard m_guard;
    bool m_refusalReported = false;
};
