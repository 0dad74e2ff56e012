#include "app/devices/sensors/GPSSensor.h"

#include "app/core/DataSingleton.h"
#include "platform/devices/GpsSource.h"

namespace {

struct LocationPermission
{
    const char* name;
    const char* refused;
};

const LocationPermission kLocationPermissions[] = {
    { "android.permission.ACCESS_COARSE_LOCATION",
        "Failed to get GPS coarse location permissions" },
    { "android.permission.ACCESS_FINE_LOCATION", "Failed to get GPS fine location permissions" },
    { "android.permission.ACCESS_BACKGROUND_LOCATION",
        "Failed to get GPS background location permissions" },
};

} // namespace

GPSSensor::GPSSensor(std::unique_ptr<QorvPlatform::GpsSource> source)
    : m_source(std::move(source))
{
}

GPSSensor::~GPSSensor() = default;

void GPSSensor::setActive(bool on)
{
    if (on && !m_on) {
        m_on = true;
        for (const LocationPermission& permission : kLocationPermissions)
            if (!DataSingleton::GetAndroidPermissions(permission.name))
                DataSingleton::PostMessage(3, permission.refused);
    }
    if (m_source)
        m_source->SetActive(m_on);
}

bool GPSSensor::isActive() const
{
    return m_on && m_source && m_source->IsActive();
}

void GPSSensor::UpdateLocation()
{
    if (m_source)
        m_source->UpdateLocation();
}

double GPSSensor::Latitude() const
{
    return m_source ? m_source->Latitude() : 0.0;
}

double GPSSensor::Longitude() const
{
    return m_source ? m_source->Longitude() : 0.0;
}

double GPSSensor::Altitude() const
{
    return m_source ? m_source->Altitude() : 0.0;
}
