#include "app/devices/sms/logic/SmsRawRecord.h"

#include "app/devices/sms/logic/SmsNumberText.h"

#include <QStringList>
#include <limits>

std::optional<SmsRawRecord> SmsRawRecord::Parse(const QString& record)
{
    const QStringList fields = record.split('#', Qt::KeepEmptyParts);
    if (fields.size() < kFields)
        return std::nullopt;
    constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
    SmsRawRecord parsed;
    parsed.simSlot = int32_t(SmsNumberText::ClampedInteger(fields[0], kIntMin, kIntMax));
    parsed.subscriptionId = int32_t(SmsNumberText::ClampedInteger(fields[1], kIntMin, kIntMax));
    parsed.number = fields[2];
    parsed.ageMs = SmsNumberText::ClampedInteger(
        fields[3], std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    parsed.text = fields[4];
    return parsed;
}
