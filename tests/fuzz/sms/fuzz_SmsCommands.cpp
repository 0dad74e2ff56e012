// Raw SMS records through the SMS service's reading of them and the command language. The first
// byte picks the settings (bit 0: pass code "4711", else no pass code and one allowed number)
// and the second and third the input and output buffer sizes (0 to 255 each); the rest is the
// record, one Latin-1 byte a character. The buffers are heap blocks of exactly those sizes, so
// AddressSanitizer sees any step past them; the output buffer must change only through writes.

#include "app/devices/sms/logic/SmsCommandLanguage.h"
#include "app/devices/sms/logic/SmsRawRecord.h"
#include "app/devices/sms/logic/SmsReadings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class FixedReadings : public SmsReadings
{
public:
    void Acc(float& x, float& y, float& z) override { x = 0.5f, y = -1.0f, z = 9.81f; }
    void Gyro(float& x, float& y, float& z) override { x = 1e30f, y = -1e-30f, z = 0.0f; }
    void Light(float& lux) override { lux = 3.4e38f; }
    void Compass(float& azimuth) override { azimuth = 359.9f; }
    void Temp(float& temperature) override { temperature = -40.0f; }
    void Gps(float& latitude, float& longitude, float& altitude) override
    {
        latitude = 12500.0f, longitude = -45250.0f, altitude = 1e9f;
    }
    QStringList LocalAddresses(bool ipv6) override
    {
        return ipv6 ? QStringList { "fe80::1%eth0" } : QStringList { "127.0.0.1", "%1%2" };
    }
};

SMS_SETTINGS Settings(bool passCode)
{
    SMS_SETTINGS settings;
    settings.passCode = passCode ? "4711" : "";
    settings.numbers[1] = "+15550004567";
    settings.inputTags = QStringList { "i-0#speed", "r-4#position", "b-8#gear", "s-2#torque",
        "3-1#flag", "i-#bad", "#", "sp#i-0" };
    settings.outputTags
        = QStringList { "r-0#force", "s-250#far", "7-0#top", "b-1#", "", "", "", "" };
    return settings;
}

void Check(const QString& reply)
{
    // What leaves is one more character at most than can be sent (the final comma's place).
    if (reply.size() > SmsCommandLanguage::kMaxReply + 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const bool passCode = (data[0] & 1) != 0;
    const int inLength = data[1];
    const int outLength = data[2];
    const QString text
        = QString::fromLatin1(reinterpret_cast<const char*>(data + 3), int(size - 3));

    std::unique_ptr<unsigned char[]> in(new unsigned char[size_t(inLength)]);
    std::unique_ptr<unsigned char[]> out(new unsigned char[size_t(outLength)]);
    for (int i = 0; i < inLength; ++i)
        in[size_t(i)] = static_cast<unsigned char>(i * 37);
    std::memset(out.get(), 0, size_t(outLength));

    FixedReadings readings;
    SmsCommandLanguage language(Settings(passCode), &readings, [](int, const QString&) {});
    // As the service does: a record first, its text interpreted while it is young enough.
    if (const std::optional<SmsRawRecord> record = SmsRawRecord::Parse(text)) {
        if (record->IsYoungerThan(900))
            Check(language.ProcessRecvdMsg(record->text,
                { record->simSlot, record->subscriptionId, record->number }, 0, in.get(), inLength,
                out.get(), outLength));
    }
    // And the whole input as a message from the allowed number.
    Check(language.ProcessRecvdMsg(
        text, { 0, 1, "+15550004567" }, 0, in.get(), inLength, out.get(), outLength));
    // Without a "=" nothing is written.
    if (!text.contains('='))
        for (int i = 0; i < outLength; ++i)
            if (out[size_t(i)] != 0)
                std::abort();
    return 0;
}
