#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The BLE client's messages to and from its helper program over the framed link, and the texts
// it gives the helper. docs/ble-helper.md describes them for the helper's side. Qt Core only.
namespace BleLinkMessages {

// Message types (the link's type byte).
enum Type : uint8_t {
    kReady = 1, // helper: ready for data
    kRecover = 2, // client: 16 bytes
    kStart = 3, // both: start (the client says it again when the helper asks)
    kConfigure = 4, // client: the configuration text; helper: asks for it
    kLog = 13, // client: asks for the helper's texts (16 bytes); helper: its texts
    kData = 14, // client: the model's input bytes; helper: the two output blocks
};

// The client's state codes.
enum State : int32_t {
    kStateNew = 0,
    kStateRecovering = 1,
    kStateConfiguring = 2,
    kStateStarting = 3,
    kStateReplyTaken = 4,
    kStateReady = 5,
    kStateDataSent = 14,
};

// Payload size of messages 2, 3 and 13 from the client; their content is all zero.
constexpr int kShortPayload = 16;
// The longest payload taken from the helper: the link refuses longer announced lengths.
constexpr int64_t kMaxReplyPayload = int64_t(1) << 20;
// The longest input the client sends in one message; a longer one is not sent (the exchange then
// times out as for a lost message).
constexpr int64_t kMaxSendPayload = int64_t(16) << 20;
// Helper texts: each is cut to this many characters, and at most this many per reply are shown.
constexpr int kMaxTextLength = 500;
constexpr int kMaxTextsPerReply = 32;

// The environment setting through which the helper gets the link's key text.
constexpr const char* kKeyEnvironment = "QORV_BLE_KEY";

// The helper's start arguments, "#window" or "#console", "tcp" or "udp", the server address, the
// port and the cipher type, joined with ";". The key text is not among them: it travels in the
// helper's environment, never on a command line.
QString HelperArguments(bool window, bool tcp, const QString& address, int port, int cipherType);

// "c1;c2;...;c7;" + list 1 joined with "$" + ";" + list 2 joined with "$".
QString ConfigurationText(
    const int (&numbers)[7], const QStringList& list1, const QStringList& list2);

// The client's next state after a reply of this type.
int32_t NextState(uint8_t replyType);

// Whether a data reply fills the two output blocks exactly (lengths summed in 64 bits; a
// negative length counts as no room).
bool DataReplyFits(int64_t payloadLength, int out1Length, int out2Length);

// One text of a message-13 reply, bounded: the level is 0 to 3 (a digit above 3 is 3, any other
// first character 0), the text at most kMaxTextLength characters of Latin-1 with control
// characters shown as spaces.
struct HelperText
{
    int level = 0;
    QString text;
};

// Hands each NUL-ended text of a message-13 payload to `report`, at most kMaxTextsPerReply of
// them; answers how many texts there were (bytes after the last NUL are ignored).
int ForEachHelperText(
    const uint8_t* payload, int64_t length, const std::function<void(const HelperText&)>& report);

} // namespace BleLinkMessages
