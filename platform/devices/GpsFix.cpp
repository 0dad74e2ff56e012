#include "platform/devices/GpsFix.h"

#include <QList>
#include <cmath>

namespace QorvPlatform {

namespace {

std::optional<double> Number(const QByteArray& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<GpsFix> ParseGpsFix(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::optional<double> latitude = Number(parts[0]);
    const std::optional<double> longitude = Number(parts[1]);
    const std::optional<double> altitude
        = parts.size() == 3 ? Number(parts[2]) : std::optional<double>(0.0);
    if (!latitude || !longitude || !altitude || std::fabs(*latitude) > 90.0
        || std::fabs(*longitude) > 180.0)
        return std::nullopt;
    return GpsFix { *latitude, *longitude, *altitude };
}

} // namespace QorvPlatform
