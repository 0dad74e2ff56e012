#pragma once

#include <QByteArray>
#include <optional>

// A fixed GPS fix as a setting writes it: "latitude,longitude" or "latitude,longitude,altitude"
// in degrees and metres, decimal points only (no locale), white space around the numbers
// allowed. Latitude must lie in -90 .. 90, longitude in -180 .. 180, the altitude be finite.
// Stateless; any thread.
namespace QorvPlatform {

struct GpsFix
{
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
};

// The fix the text states; nothing when the text is not such a fix.
std::optional<GpsFix> ParseGpsFix(const QByteArray& text);

} // namespace QorvPlatform
