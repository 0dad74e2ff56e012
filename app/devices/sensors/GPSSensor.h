#pragma once

#include <memory>

namespace QorvPlatform {
class GpsSource;
}

// The GPS slot's source: the phone's location service (platform/devices/GpsSource.h), switched
// on once and never off. Switching it on asks for the three location permissions the first time
// and says which were refused; it is on all the same (a refused service delivers nothing).
//
// Threads: GUI thread only. Owned by the sensors object; owns its source.
class GPSSensor
{
public:
    explicit GPSSensor(std::unique_ptr<QorvPlatform::GpsSource> source);
    ~GPSSensor();

    GPSSensor(const GPSSensor&) = delete;
    GPSSensor& operator=(const GPSSensor&) = delete;

    // true switches the GPS on (permissions asked the first time); either way the stored state
    // is passed on to the location service, so false repeats the current state.
    void setActive(bool on);
    // The GPS flag and the location service's own state.
    bool isActive() const;
    bool IsOn() const { return m_on; }

    // Thin calls of the location service.
    void UpdateLocation();
    double Latitude() const;
    double Longitude() const;
    double Altitude() const;

private:
    bool m_on = false;
    std::unique_ptr<QorvPlatform::GpsSource> m_source;
};
