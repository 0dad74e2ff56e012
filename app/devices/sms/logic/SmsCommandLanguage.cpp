/*
 * Turns one received message into a reply and into writes to the model's output buffer.
 * ProcessRecvdMsg splits the text at commas, lets MayAccept judge the first item, checks the
 * sender's number and then tries each remaining item both as a keyword and as a tag expression.
 * Both steps add to one Reply, which limits the length. The pass code guard and the flag for the
 * refusal notice live on between messages, so one object must serve them all.
 */
#include "app/devices/sms/logic/SmsCommandLanguage.h"

#include "app/devices/sms/logic/SmsNumberText.h"
#include "app/devices/sms/logic/SmsReadings.h"

#include <cstring>
#include <optional>

using SmsNumberText::WholeNumber;

// The reply as it grows: held at one character past what can be sent (see kMaxReply).
class SmsCommandLanguage::Reply
{
public:
    // Cuts the piece to the room left, so the text stays within 513 characters: with 510 held, a
    // piece of 10 adds only its first 3.
    void Append(const QString& piece)
    {
        if (m_text.size() < kCapacity)
            m_text.append(piece.left(kCapacity - m_text.size()));
    }
    bool IsFull() const { return m_text.size() >= kCapacity; }
    // Removes the separator after the last value. A reply cut in the middle of a value has no
    // final comma and comes back at kMaxReply + 1 characters.
    QString Finish()
    {
        if (m_text.endsWith(','))
            m_text.chop(1);
        return m_text;
    }

private:
    static constexpr int kCapacity = kMaxReply + 1;
    QString m_text;
};

namespace {

constexpr const char* kHelpFormat = "=%1,%2,%3,%4,";
constexpr const char* kTagsFormat = "=%1,%2,%3,%4,%5,%6,%7,%8,%9,";
constexpr const char* kTagExpressionHelp = " = [i/r/s/b/0..7]-[start_index]=[val]";
constexpr const char* kMapSearchPath = "/maps/search/?api=1&query=%1,%2,";

// A bit type is the number of a bit within its byte, written as a character, so `type - '0'` gives
// the shift.
bool IsBitType(ushort type)
{
    return type >= '0' && type <= '7';
}

bool IsType(ushort type)
{
    return type == 'b' || type == 'i' || type == 'r' || type == 's' || IsBitType(type);
}

// Bytes one value of the type takes in a buffer.
int64_t SizeOf(ushort type)
{
    switch (type) {
    case 'i':
    case 'r':
        return 4;
    case 's':
        return 2;
    default:
        return 1;
    }
}

QString Fixed(double value, int decimals)
{
    // A plain "%1" formats without the default locale, so the decimal sign is a point and cannot
    // be mistaken for the comma between values.
    return QString("%1").arg(value, 0, 'f', decimals);
}

QString Values(float a, float b, float c, int decimals)
{
    return QString("=%1,%2,%3,").arg(Fixed(a, decimals), Fixed(b, decimals), Fixed(c, decimals));
}

// A tag name stands for its code when it is the whole item, or the item's part before "=".
QString ReplaceTagName(const QString& item, const QStringList& tags)
{
    const int equals = item.indexOf('=');
    const QString name = (equals < 0 ? item : item.left(equals)).trimmed();
    for (const QString& entry : tags) {
        // An entry with fewer than two non-empty parts is passed over, and the first match wins.
        // With the entry "i-4#Speed", the item "Speed=12" becomes "i-4=12" and "Speed" alone
        // becomes "i-4".
        const QStringList parts = entry.split('#', Qt::SkipEmptyParts);
        if (parts.size() >= 2 && name == parts[1])
            return parts[0] + (equals < 0 ? QString() : item.mid(equals));
    }
    return item;
}

// One value at `at` of the input buffer, which holds it whole.
QString ReadValue(ushort type, const unsigned char* at)
{
    switch (type) {
    case 'b':
        return QString::number(*at);
    case 'i': {
        int32_t value;
        // The start may be any byte offset, so the address need not be aligned for the type;
        // memcpy allows that where a pointer cast would not. The bytes are taken in the host's
        // order.
        std::memcpy(&value, at, sizeof(value));
        return QString::number(value);
    }
    case 'r': {
        float value;
        std::memcpy(&value, at, sizeof(value));
        return Fixed(double(value), 1);
    }
    // Only 's' gets here: ReadValues handles the bit types itself before it calls this function.
    default: {
        int16_t value;
        std::memcpy(&value, at, sizeof(value));
        return QString::number(value);
    }
    }
}

// Stores the value at `at` of the output buffer, which has room for four bytes there.
void WriteValue(ushort type, const QByteArray& value, unsigned char* at)
{
    switch (type) {
    case 'b':
        // The character code of the first character, as the language has always stored it.
        *at = value.isEmpty() ? 0 : static_cast<unsigned char>(value[0]);
        return;
    case 'i': {
        const int32_t number = SmsNumberText::LeadingInt(value);
        std::memcpy(at, &number, sizeof(number));
        return;
    }
    case 's': {
        // LeadingInt holds the number to 32 bits, then the low 16 bits are kept, so the value
        // wraps: "70000" stores 4464.
        const int16_t number = int16_t(uint16_t(uint32_t(SmsNumberText::LeadingInt(value))));
        std::memcpy(at, &number, sizeof(number));
        return;
    }
    case 'r': {
        const float number = SmsNumberText::LeadingFloat(value);
        std::memcpy(at, &number, sizeof(number));
        return;
    }
    // Type '3' gives the mask 8; the other seven bits of the byte keep their values.
    default: {
        // A bit is set by any value, even "0", and cleared by an empty one.
        const unsigned char mask = static_cast<unsigned char>(1u << (type - '0'));
        *at = value.isEmpty() ? static_cast<unsigned char>(*at & ~mask) : (*at | mask);
    }
    }
}

} // namespace

// The settings are copied, so later changes to the caller's object have no effect here. The
// readings object is kept by pointer and must outlive this one.
SmsCommandLanguage::SmsCommandLanguage(
    const SMS_SETTINGS& settings, SmsReadings* readings, Report report)
    : m_settings(settings)
    , m_readings(readings)
    , m_report(std::move(report))
{
}

QString SmsCommandLanguage::GetInputHumanTag(const QString& entry)
{
    const int hash = entry.indexOf('#');
    // The test rejects both a missing "#" (-1) and a leading one (0). "i-4#a#b" gives "a#b".
    return hash > 0 ? entry.mid(hash + 1) : QString();
}

QString SmsCommandLanguage::GetMatchingCodeFromTags(QString name, const QString* tags)
{
    // Past this check kTags entries are read, so `tags` must point to at least that many. Unlike
    // ReplaceTagName, the search wants exactly two parts: "i-4#a#b" matches no name.
    if (!tags)
        return QString();
    name = name.trimmed();
    for (int i = 0; i < SMS_SETTINGS::kTags; ++i) {
        const QStringList parts = tags[i].split('#');
        if (parts.size() == 2 && parts[1] == name)
            return parts[0];
    }
    return QString();
}

bool SmsCommandLanguage::HasAllowedNumbers() const
{
    for (const QString& allowed : m_settings.numbers)
        if (!allowed.isEmpty())
            return true;
    return false;
}

// Numbers must be equal character for character, so one written with a country prefix differs from
// the same one without it. Empty entries are skipped, or a message with an empty sender number
// would match an unused entry.
bool SmsCommandLanguage::IsKnownSender(const QString& number) const
{
    for (const QString& allowed : m_settings.numbers)
        if (!allowed.isEmpty() && allowed == number)
            return true;
    return false;
}

bool SmsCommandLanguage::MayAccept(const QString& passCodeItem, const Sender& sender, int64_t nowMs)
{
    if (m_settings.passCode.isEmpty() && !HasAllowedNumbers()) {
        if (!m_refusalReported && m_report)
            m_report(2,
                "SMS commands refused: the SMS block sets neither a pass code nor an allowed "
                "sender number.");
        m_refusalReported = true;
        return false;
    }
    // True here does not yet accept the sender: without a pass code there is at least one allowed
    // number, and ProcessRecvdMsg must still compare it.
    if (m_settings.passCode.isEmpty())
        return true;
    // Asked before the comparison, so while a number is refused even the right pass code is turned
    // down and does not reach RecordSuccess.
    if (m_guard.IsRefused(sender.number, nowMs))
        return false;
    // The item comes untrimmed, so a space typed around the pass code makes it wrong unless the
    // setting holds that space too.
    if (!SmsNumberText::ConstantTimeEquals(passCodeItem, m_settings.passCode)) {
        if (m_guard.RecordFailure(sender.number, nowMs) && m_report)
            m_report(2,
                QString("SMS pass code wrong %1 times from %2: its messages are refused for %3 "
                        "minutes.")
                    .arg(QString::number(SmsPassCodeGuard::kMaxFailures),
                        SmsNumberText::MaskedNumber(sender.number),
                        QString::number(SmsPassCodeGuard::kRefusalMs / 60000)));
        return false;
    }
    m_guard.RecordSuccess(sender.number);
    return true;
}

QString SmsCommandLanguage::ProcessRecvdMsg(const QString& text, const Sender& sender,
    int64_t nowMs, const unsigned char* in, int inLength, unsigned char* out, int outLength)
{
    if (!in || !out)
        return QString();
    // Empty items vanish, so ",1234,help" still starts with "1234". A message of one item ends
    // here without counting as a wrong pass code. When only allowed numbers are set, the first
    // item is still taken as the pass code's place and dropped: "help" alone gets no reply,
    // "x,help" does.
    QStringList items = text.split(',', Qt::SkipEmptyParts);
    if (items.size() < 2 || !MayAccept(items[0], sender, nowMs))
        return QString();
    // Every argument at once, so that "%1" in the message text stays as it is.
    const QString log
        = QString("SIM:%1, SubID:%2, RemoteNumber:%3, Message:%4.")
              .arg(QString::number(sender.simSlot), QString::number(sender.subscriptionId),
                  SmsNumberText::MaskedNumber(sender.number), items.mid(1).join(','));
    // Checked after the pass code, so this report means that the code was right or none is set.
    // The log text starts at the second item and so leaves the pass code out.
    if (HasAllowedNumbers() && !IsKnownSender(sender.number)) {
        if (m_report)
            m_report(3,
                "Valid SMS received from unknown remote/client number. " + log
                    + " Message rejected.");
        return QString();
    }
    if (m_report)
        m_report(1, "Valid SMS received. " + log);
    items.removeFirst();
    Reply reply;
    for (const QString& command : items) {
        const QString item = command.trimmed();
        // Both steps run for every item. A keyword such as "gps" has no "-" and passes the second
        // step without effect, unless a tag bears that name; then the reply gets both.
        AppendKeyword(item, reply);
        // False comes from a write that does not fit. The items after it are dropped, but earlier
        // writes stay and the reply gathered so far is returned.
        if (!RunTagExpression(item, in, inLength, out, outLength, reply))
            break;
    }
    return reply.Finish();
}

QString SmsCommandLanguage::TagsPiece(const QStringList& tags) const
{
    QString piece = "=";
    for (const QString& entry : tags)
        if (!entry.trimmed().isEmpty())
            piece += entry.trimmed() + ",";
    return piece.size() > 1 ? piece : QString("=none");
}

// Keywords match whole and in lower case only. Other text goes on to AppendReading, which adds
// nothing for a name it does not know, so a tag expression passes through here without a trace.
void SmsCommandLanguage::AppendKeyword(const QString& item, Reply& reply)
{
    if (item == "help")
        reply.Append(item + QString(kHelpFormat).arg("tags", "itags", "otags", "ftags"));
    else if (item == "tags")
        reply.Append(item
            + QString(kTagsFormat)
                  .arg("gps", "gpsurl", "acc", "gyro", "mag", "light", "temp", "ip4", "ip6"));
    else if (item == "itags")
        reply.Append(item + TagsPiece(m_settings.inputTags));
    else if (item == "otags")
        reply.Append(item + TagsPiece(m_settings.outputTags));
    else if (item == "ftags")
        reply.Append(item + kTagExpressionHelp);
    else
        AppendReading(item, reply);
}

void SmsCommandLanguage::AppendReading(const QString& item, Reply& reply)
{
    // These zeros are what the reply shows when there is no readings object or when it leaves its
    // arguments untouched.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (item == "gps" || item == "gpsurl") {
        if (m_readings)
            m_readings->Gps(x, y, z);
        // "gps" shows the numbers as they come, while the link divides them by 1000: an x of
        // 48137.5 reads "48137.50000" in the first and "48.13750" in the second.
        if (item == "gps")
            reply.Append(item + Values(x, y, z, 5));
        else
            reply.Append(item + "=https://" + m_mapSearchHost
                + QString(kMapSearchPath)
                      .arg(Fixed(double(x) / 1000.0, 5), Fixed(double(y) / 1000.0, 5)));
    } else if (item == "acc" || item == "gyro") {
        if (m_readings && item == "acc")
            m_readings->Acc(x, y, z);
        else if (m_readings)
            m_readings->Gyro(x, y, z);
        reply.Append(item + Values(x, y, z, 3));
    } else if (item == "mag" || item == "light" || item == "temp") {
        reply.Append(item + "=" + Fixed(double(SingleReading(item)), 1) + ",");
    } else if (item == "ip4" || item == "ip6") {
        const QStringList addresses
            = m_readings ? m_readings->LocalAddresses(item == "ip6") : QStringList();
        reply.Append(item + "=" + addresses.join(',') + ",");
    }
}

// Any name but "mag" and "light" reads the temperature, so the caller must filter the names first,
// as AppendReading does.
float SmsCommandLanguage::SingleReading(const QString& item) const
{
    float value = 0.0f;
    if (!m_readings)
        return value;
    if (item == "mag")
        m_readings->Compass(value);
    else if (item == "light")
        m_readings->Light(value);
    else
        m_readings->Temp(value);
    return value;
}

bool SmsCommandLanguage::RunTagExpression(QString item, const unsigned char* in, int inLength,
    unsigned char* out, int outLength, Reply& reply)
{
    // The input tags come first, and their result is looked up among the output tags. A name in
    // both lists therefore takes the input code, since the second lookup sees that code and no
    // longer the name.
    item = ReplaceTagName(item, m_settings.inputTags);
    item = ReplaceTagName(item, m_settings.outputTags);
    // Splitting at "=" before "-" keeps the sign of a value out of the fields: "i-4=-5" gives the
    // fields "i" and "4" and the value "-5".
    const QStringList sides = item.split('=', Qt::KeepEmptyParts);
    const QStringList fields = sides[0].split('-', Qt::KeepEmptyParts);
    if (fields.size() < 2)
        return true;
    const QString typeText = fields[0].trimmed();
    // Only the first character counts, so "int-4" is read as type 'i'.
    const ushort type = typeText.isEmpty() ? 0 : typeText[0].unicode();
    // WholeNumber takes no minus sign, so a start is 0 or more. ReadValues and WriteAt rely on
    // this, as they check the upper bound only.
    const std::optional<int32_t> start = WholeNumber(fields[1].trimmed());
    if (!IsType(type) || !start)
        return true;
    if (sides.size() > 1)
        return WriteAt(type, *start, sides[1].trimmed(), out, outLength);
    // Two fields mean one value. A count that is there but unreadable, as in "i-0-x", reads
    // nothing and adds nothing to the reply.
    const std::optional<int32_t> count = fields.size() == 2 ? 1 : WholeNumber(fields[2].trimmed());
    if (count)
        ReadValues(fields[0], type, *start, *count, in, inLength, reply);
    return true;
}

void SmsCommandLanguage::ReadValues(const QString& typeField, ushort type, int32_t start,
    int32_t count, const unsigned char* in, int inLength, Reply& reply)
{
    reply.Append(typeField + "=");
    const int64_t size = SizeOf(type);
    int64_t at = start;
    // The test for a full reply also ends the loop early for a huge count. On 12 bytes, "i-4-3"
    // gives the values at 4 and 8 and stops at 12, because 12 + 4 exceeds 12.
    for (int64_t k = 0; k < count && !reply.IsFull(); ++k) {
        if (at + size > int64_t(inLength))
            return;
        if (IsBitType(type)) {
            // Successive values are successive bits of the same byte.
            const int64_t bit = (type - '0') + k;
            // Bits do not run on into the next byte: "6-0-4" gives bits 6 and 7 of byte 0 and
            // stops.
            if (bit > 7)
                return;
            reply.Append((in[at] >> bit) & 1 ? "1," : "0,");
            continue;
        }
        reply.Append(ReadValue(type, in + at) + ",");
        at += size;
    }
}

bool SmsCommandLanguage::WriteAt(
    ushort type, int32_t start, const QString& value, unsigned char* out, int outLength)
{
    // Every write needs five bytes from its start to the buffer's end, whatever its type; one
    // that has not ends the message.
    if (int64_t(start) >= int64_t(outLength) - 4)
        return false;
    // An empty value is written too: "i-0=" stores 0 and "3-0=" clears bit 3.
    WriteValue(type, value.toLatin1(), out + start);
    return true;
}
