#pragma once

#include <QString>
#include <functional>
#include <memory>

// The phone's location service as the GPS sensor reaches it: the activity's six GPS methods.
// On the desktop a source is either a fixed fix from a setting or an NMEA log replayed through
// Qt Positioning (CreateGpsSource picks one); tests put their own source in place.
//
// Threads: GUI thread only (the NMEA replay runs on its event loop). The GPS sensor owns its
// source.
namespace QorvPlatform {

class GpsSource
{
public:
    virtual ~GpsSource() = default;

    // Switches location updates on (true) or off.
    virtual void SetActive(bool on) = 0;
    // True while location updates run and the location permission is granted.
    virtual bool IsActive() const = 0;
    // Makes the newest fix available to the three getters.
    virtual void UpdateLocation() = 0;
    virtual double Latitude() const = 0; // degrees
    virtual double Longitude() const = 0; // degrees
    virtual double Altitude() const = 0; // metres
};

// Settings, read when a source is made: QORV_GPS_FIX ("latitude,longitude[,altitude]" in
// degrees and metres) gives a fixed fix; else QORV_GPS_NMEA names an NMEA log; else the log
// "gps.nmea" in the project folder when there is one; else the source has no fix and never
// reports itself active.
inline constexpr const char* kGpsFixEnv = "QORV_GPS_FIX";
inline constexpr const char* kGpsNmeaEnv = "QORV_GPS_NMEA";
inline constexpr const char* kGpsNmeaFile = "gps.nmea";

// A source as the settings say for the project in `projectFolder`. `problem` (when given)
// receives why a setting was not usable.
std::unique_ptr<GpsSource> CreateGpsSource(
    const QString& projectFolder, QString* problem = nullptr);

// Test double: later CreateGpsSource calls use the factory; an empty factory restores the
// settings.
using GpsSourceFactory = std::function<std::unique_ptr<GpsSource>()>;
void SetGpsSourceFactoryForTests(GpsSourceFactory factory);

} // namespace QorvPlatform
