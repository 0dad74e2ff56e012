#pragma once

#include <QByteArray>

// The phone's SMS side as the SMS service reaches it: one poll for a received message and one
// send. On the device this is the application package's SMS class; on the desktop it is the
// spool folders of SmsSpool. Tests put a recording double in its place.
//
// Threads: one caller thread (the SMS timer's GUI thread). The service owns its gateway.
namespace QorvPlatform {

class SmsGateway
{
public:
    virtual ~SmsGateway() = default;

    // Places one raw SMS record (five fields separated by "#": SIM slot, subscription id, sender
    // number, age in ms, text; one byte a character, Latin-1) at the start of `buffer` and
    // returns its byte count, at most `size`; 0 when no message is waiting. Each message is
    // handed over once.
    virtual int ReadSms(char* buffer, int size) = 0;

    // Sends `text` to `number` through the SIM slot and subscription; true when it was sent.
    virtual bool SendSms(
        int simSlot, int subscriptionId, const QByteArray& number, const QByteArray& text)
        = 0;
};

} // namespace QorvPlatform
