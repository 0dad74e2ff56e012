// The text a user gives the desktop's sensors, GPS and SMS spool: a sensor replay file, a
// sensor values setting, a fixed GPS fix and a spooled record whose age grows. Each reading of
// the result stays within what the parser promises.

#include "platform/devices/GpsFix.h"
#include "platform/devices/SensorReplay.h"
#include "platform/devices/SmsSpool.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using QorvPlatform::SensorReplay;

void CheckReplay(const SensorReplay& replay, const QStringList& errors)
{
    if (errors.size() > SensorReplay::kMaxErrors + 1)
        std::abort();
    for (int sensor = -1; sensor <= SensorReplay::kSensors; ++sensor) {
        for (int64_t at : { int64_t(-1), int64_t(0), int64_t(499), int64_t(1) << 40 }) {
            float values[SensorReplay::kMaxValues] = {};
            if (replay.ValueAt(sensor, at, values) != replay.Has(sensor))
                std::abort();
            for (float value : values)
                if (!std::isfinite(value))
                    std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    QStringList errors;
    CheckReplay(SensorReplay::FromFile(text, &errors), errors);
    errors.clear();
    CheckReplay(SensorReplay::FromSetting(text, &errors), errors);
    if (const std::optional<QorvPlatform::GpsFix> fix = QorvPlatform::ParseGpsFix(text))
        if (std::fabs(fix->latitude) > 90 || std::fabs(fix->longitude) > 180
            || !std::isfinite(fix->altitude))
            std::abort();
    const QByteArray aged = QorvPlatform::SmsSpool::AgedRecord(text, size * 1000003);
    if (aged.count('#') != text.count('#'))
        std::abort();
    return 0;
}
