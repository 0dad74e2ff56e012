/*
 * Builds the texts the helper is given and interprets what it sends back, as free functions that
 * keep no state. NextState turns a reply type into the client's next state, and DataReplyFits
 * checks a data payload before it is split. ForEachHelperText cuts a text payload at its NULs and
 * passes each piece through Bounded, which limits level, length and characters.
 */
#include "app/devices/ble/logic/BleLinkMessages.h"

#include <algorithm>
#include <cstring>

namespace BleLinkMessages {

// For example a console helper over TCP on localhost, port 5000, cipher type 1, gets
// "#console;tcp;localhost;5000;1".
QString HelperArguments(bool window, bool tcp, const QString& address, int port, int cipherType)
{
    return QString("%1;%2;%3;%4;%5")
        .arg(window ? "#window" : "#console", tcp ? "tcp" : "udp", address)
        .arg(port)
        .arg(cipherType);
}

QString ConfigurationText(
    const int (&numbers)[7], const QStringList& list1, const QStringList& list2)
{
    QString text = QString("%1;%2;%3;%4;%5;%6;%7")
                       .arg(numbers[0])
                       .arg(numbers[1])
                       .arg(numbers[2])
                       .arg(numbers[3])
                       .arg(numbers[4])
                       .arg(numbers[5])
                       .arg(numbers[6]);
    // The lists are appended rather than filled in with arg, so a "%1" inside an entry stays as it
    // is. An empty list leaves its separator: 1 to 7 with lists {a, b} and {} give
    // "1;2;3;4;5;6;7;a$b;".
    return text + ";" + list1.join('$') + ";" + list2.join('$');
}

int32_t NextState(uint8_t replyType)
{
    switch (replyType) {
    case kReady:
    case kLog:
        return kStateReady;
    case kStart:
        return kStateStarting;
    case kConfigure:
        return kStateConfiguring;
    case kData:
        return kStateReplyTaken;
    // An unknown type, and kRecover itself, leads to recovery, so the client's next message is
    // kRecover.
    default:
        return kStateRecovering;
    }
}

bool DataReplyFits(int64_t payloadLength, int out1Length, int out2Length)
{
    if (out1Length < 0 || out2Length < 0)
        return false;
    // Two large int lengths could overflow a 32-bit sum and match a wrong payload length.
    return payloadLength == int64_t(out1Length) + int64_t(out2Length);
}

namespace {

HelperText Bounded(const uint8_t* text, int64_t length)
{
    HelperText result;
    if (length <= 0)
        return result;
    // The first byte is the level and never part of the text: "7abc" gives level 3 and "abc". An
    // empty text returns above with level 0.
    const uint8_t first = text[0];
    if (first >= '0' && first <= '9')
        result.level = first <= '3' ? first - '0' : 3;
    // Latin-1 has one byte per character, so cutting bytes cuts characters, and the result fits
    // the int below.
    const int64_t shown = std::min<int64_t>(length - 1, kMaxTextLength);
    result.text = QString::fromLatin1(reinterpret_cast<const char*>(text + 1), int(shown));
    for (QChar& c : result.text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return result;
}

} // namespace

int ForEachHelperText(
    const uint8_t* payload, int64_t length, const std::function<void(const HelperText&)>& report)
{
    if (!payload || length <= 0)
        return 0;
    int count = 0;
    int64_t start = 0;
    while (start < length) {
        // The search is limited to the bytes left, so a payload without a final NUL is not read
        // past its end. "1a", NUL, "2b", NUL, "xy" counts 2 texts and ignores "xy".
        const void* end = std::memchr(payload + start, 0, size_t(length - start));
        if (!end)
            break; // bytes after the last NUL
        const int64_t stop = static_cast<const uint8_t*>(end) - payload;
        if (count < kMaxTextsPerReply && report)
            report(Bounded(payload + start, stop - start));
        // Texts past the limit are counted though not reported, and so are empty ones between two
        // NULs.
        ++count;
        start = stop + 1;
    }
    return count;
}

} // namespace BleLinkMessages
