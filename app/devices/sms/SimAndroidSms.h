#pragma once

#include "app/devices/sms/SmsDeviceReadings.h"
#include "app/devices/sms/SmsPort.h"
#include "app/devices/sms/logic/SmsCommandLanguage.h"
#include "app/devices/sms/logic/SmsSettings.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace QorvPlatform {
class SmsGateway;
}

// The SMS service: a phone user reads and sets model values by text message. The SMS timer
// (GUI thread) polls the phone's SMS side (platform/devices/SmsGateway.h; on the desktop the
// spool folders), keeps the newest message until the model's SMS callback takes it (model
// thread), which interprets it with the SMS command language against the model's two buffers;
// the reply leaves on a later timer tick. The first six ticks ask for the SMS permissions.
//
// A reply is kept together with the sender it answers, so a later message (expired, refused or
// from someone else) can never send it elsewhere. Messages and logs show numbers masked and
// replies by their length only.
//
// Threads: Initialize, ProcessSMS and the phone calls run on the GUI thread, Process on the
// model thread. The pending message, the reply with its destination and the last sender are
// shared under m_lock, held only to copy or swap them. The settings and the language are set
// by Initialize before the model starts. Owned by the SMS kind.
class SimAndroidSms : public SmsPort
{
public:
    static constexpr int kReceiveBytes = 512;
    static constexpr int kNumberBytes = 32;
    static constexpr int kTextBytes = 512;
    static constexpr int kPermissionTicks = 6; // ticks that ask; the last says what is refused
    static constexpr const char* kMapHostEnv = "QORV_SMS_MAP_HOST";
    // Switches a sensor slot on and starts the sensor timer with a period (InitSensor).
    using InitSensor = std::function<void(int slot, int periodMs)>;

    SimAndroidSms(std::unique_ptr<QorvPlatform::SmsGateway> gateway, InitSensor initSensor);
    ~SimAndroidSms() override;

    SimAndroidSms(const SimAndroidSms&) = delete;
    SimAndroidSms& operator=(const SimAndroidSms&) = delete;

    // Takes the block's settings; with the GPS flag, switches the GPS slot on (sensor timer at
    // the SMS interval when none runs yet).
    void Initialize(const SMS_SETTINGS& settings);
    const SMS_SETTINGS& Settings() const { return m_settings; }

    // SmsPort
    void Process(unsigned char* in, int inLength, unsigned char* out, int outLength) override;
    void ProcessSms() override { ProcessSMS(); }

    // One SMS timer tick: permissions (first six ticks), one read, the reply if there is one.
    void ProcessSMS();
    void RequestSmsPermissions();
    // One poll of the phone's side: a raw SMS record, or empty.
    QString ReadSms();
    // Sends at most kNumberBytes of the number and kTextBytes of the text, one byte a character
    // (characters above U+00FF as 0); true when sent.
    bool SendSms(int simSlot, int subscriptionId, const QString& number, const QString& text);
    // True when no allowed number is set, or the number is one of those set.
    bool IsNumberValid(const QString& number) const;

    // The language's reply to `text` from the sender that Process stored last (model thread).
    QString ProcessRecvdMsg(const QString& text, const unsigned char* in, int inLength,
        unsigned char* out, int outLength);
    static QString GetInputHumanTag(const QString& entry);
    static QString GetMatchingCodeFromTags(QString name, const QString* tags);

    // Test doubles: the monotonic clock of the pass-code back-off (ms).
    void SetClockForTests(std::function<int64_t()> nowMs) { m_nowMs = std::move(nowMs); }

private:
    struct Reply
    {
        QString text;
        SmsCommandLanguage::Sender destination;
    };

    void ReportRefusedPermissions();
    void SendReply();

    SMS_SETTINGS m_settings;
    uint8_t m_permissionTicks = 0;
    QString m_pending;
    Reply m_reply;
    SmsCommandLanguage::Sender m_sender; // of the last message Process took
    std::mutex m_lock;
    std::unique_ptr<QorvPlatform::SmsGateway> m_gateway;
    std::array<char, kReceiveBytes> m_receive {};
    InitSensor m_initSensor;
    SmsDeviceReadings m_readings;
    std::unique_ptr<SmsCommandLanguage> m_language;
    std::function<int64_t()> m_nowMs;
};
