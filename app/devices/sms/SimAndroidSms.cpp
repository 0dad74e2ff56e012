#include "app/devices/sms/SimAndroidSms.h"

#include "app/core/DataSingleton.h"
#include "app/devices/sms/logic/SmsNumberText.h"
#include "app/devices/sms/logic/SmsRawRecord.h"
#include "platform/devices/SmsGateway.h"

#include <chrono>

namespace {

struct SmsPermission
{
    const char* name;
    const char* refused;
};

const SmsPermission kSmsPermissions[] = {
    { "android.permission.READ_SMS", "Failed to acquire SMS read permissions" },
    { "android.permission.RECEIVE_SMS", "Failed to acquire SMS receive permissions" },
    { "android.permission.SEND_SMS", "Failed to acquire SMS send permissions" },
};

void Report(int level, const QString& text)
{
    DataSingleton::PostMessage(level, text);
}

// The language's message sink and the clock as lambdas: a plain function's type would put its
// type information among the library's exports.
const auto kReport = [](int level, const QString& text) { Report(level, text); };

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One byte a character, characters above U+00FF as 0, at most `limit` of them.
QByteArray Latin1Bytes(const QString& text, int limit)
{
    const int length = qMin(text.size(), limit);
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i) {
        const ushort unit = text[i].unicode();
        bytes[i] = char(unit <= 0xFF ? unit : 0);
    }
    return bytes;
}

// What a message shows of a reply: its length, never its text.
QString SentText(const QString& number, int length)
{
    return SmsNumberText::MaskedNumber(number) + QString(": %1 characters").arg(length);
}

} // namespace

SimAndroidSms::SimAndroidSms(
    std::unique_ptr<QorvPlatform::SmsGateway> gateway, InitSensor initSensor)
    : m_gateway(std::move(gateway))
    , m_initSensor(std::move(initSensor))
    , m_language(std::make_unique<SmsCommandLanguage>(m_settings, &m_readings, kReport))
    , m_nowMs([] { return SteadyMs(); })
{
}

SimAndroidSms::~SimAndroidSms() = default;

void SimAndroidSms::Initialize(const SMS_SETTINGS& settings)
{
    m_settings = settings;
    m_language = std::make_unique<SmsCommandLanguage>(m_settings, &m_readings, kReport);
    const QString mapHost = qEnvironmentVariable(kMapHostEnv);
    if (!mapHost.isEmpty())
        m_language->SetMapSearchHost(mapHost);
    if (m_settings.gps && m_initSensor)
        m_initSensor(12, int(qMin<uint32_t>(m_settings.intervalMs, INT32_MAX)));
    Report(1, "SMS service started");
}

void SimAndroidSms::Process(unsigned char* in, int inLength, unsigned char* out, int outLength)
{
    QString pending;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pending.isEmpty())
            return;
        pending.swap(m_pending);
    }
    const std::optional<SmsRawRecord> record = SmsRawRecord::Parse(pending);
    if (!record)
        return;
    SmsCommandLanguage::Sender sender { record->simSlot, record->subscriptionId, record->number };
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sender = sender;
    }
    if (!record->IsYoungerThan(m_settings.maxAgeSeconds))
        return;
    const QString reply = ProcessRecvdMsg(record->text, in, inLength, out, outLength);
    std::lock_guard<std::mutex> lock(m_lock);
    // An empty reply clears the one waiting; a new one leaves for its own sender only.
    m_reply = Reply { reply, sender };
}

QString SimAndroidSms::ProcessRecvdMsg(
    const QString& text, const unsigned char* in, int inLength, unsigned char* out, int outLength)
{
    SmsCommandLanguage::Sender sender;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        sender = m_sender;
    }
    return m_language->ProcessRecvdMsg(text, sender, m_nowMs(), in, inLength, out, outLength);
}

QString SimAndroidSms::GetInputHumanTag(const QString& entry)
{
    return SmsCommandLanguage::GetInputHumanTag(entry);
}

QString SimAndroidSms::GetMatchingCodeFromTags(QString name, const QString* tags)
{
    return SmsCommandLanguage::GetMatchingCodeFromTags(std::move(name), tags);
}

void SimAndroidSms::ProcessSMS()
{
    if (m_permissionTicks < kPermissionTicks) {
        ++m_permissionTicks;
        RequestSmsPermissions();
        if (m_permissionTicks == kPermissionTicks)
            ReportRefusedPermissions();
    }
    const QString record = ReadSms();
    if (!record.isEmpty()) {
        // A message the model has not taken yet is replaced: the newest one counts.
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending = record;
    }
    SendReply();
}

void SimAndroidSms::RequestSmsPermissions()
{
    for (const SmsPermission& permission : kSmsPermissions)
        DataSingleton::GetAndroidPermissions(permission.name);
}

void SimAndroidSms::ReportRefusedPermissions()
{
    for (const SmsPermission& permission : kSmsPermissions)
        if (!DataSingleton::GetAndroidPermissions(permission.name))
            Report(3, permission.refused);
}

void SimAndroidSms::SendReply()
{
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_reply.text.isEmpty())
            return;
        std::swap(reply, m_reply);
    }
    // Sent once: a failure is reported and the reply dropped, not retried.
    SendSms(reply.destination.simSlot, reply.destination.subscriptionId, reply.destination.number,
        reply.text);
}

QString SimAndroidSms::ReadSms()
{
    if (!m_gateway)
        return QString();
    const int count = m_gateway->ReadSms(m_receive.data(), kReceiveBytes);
    if (count <= 0)
        return QString();
    return QString::fromLatin1(m_receive.data(), qMin(count, kReceiveBytes));
}

bool SimAndroidSms::SendSms(
    int simSlot, int subscriptionId, const QString& number, const QString& text)
{
    const QByteArray numberBytes = Latin1Bytes(number, kNumberBytes);
    const QByteArray textBytes = Latin1Bytes(text, kTextBytes);
    const bool sent
        = m_gateway && m_gateway->SendSms(simSlot, subscriptionId, numberBytes, textBytes);
    if (sent)
        Report(1, "SMS Sent: " + SentText(number, textBytes.size()));
    else
        Report(3, "SMS Sent Failed: " + SentText(number, textBytes.size()));
    return sent;
}

bool SimAndroidSms::IsNumberValid(const QString& number) const
{
    bool anySet = false;
    for (const QString& allowed : m_settings.numbers) {
        if (allowed.isEmpty())
            continue;
        anySet = true;
        if (allowed == number)
            return true;
    }
    return !anySet;
}
