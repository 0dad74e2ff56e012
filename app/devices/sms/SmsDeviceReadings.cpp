/*
 * Passes each reading the SMS command language asks for on to the sensors object, fetching the
 * pointer anew on every call, and takes the address lists from GetLocalIPs. It keeps no state and
 * reports no failure to the caller.
 */
#include "app/devices/sms/SmsDeviceReadings.h"

#include "app/core/DataSingleton.h"
#include "app/devices/sensors/Sensors.h"
#include "common/NetworkHelpers.h"

void SmsDeviceReadings::Acc(float& x, float& y, float& z)
{
    // A null pointer leaves x, y and z as the caller set them, so a caller must initialise them
    // first; the other sensor readings follow the same rule.
    if (const Sensors* sensors = DataSingleton::GetSensorPtr())
        sensors->Acc(x, y, z);
}

void SmsDeviceReadings::Gyro(float& x, float& y, float& z)
{
    if (const Sensors* sensors = DataSingleton::GetSensorPtr())
        sensors->Gyro(x, y, z);
}

void SmsDeviceReadings::Light(float& lux)
{
    if (const Sensors* sensors = DataSingleton::GetSensorPtr())
        sensors->Light(lux);
}

void SmsDeviceReadings::Compass(float& azimuth)
{
    if (const Sensors* sensors = DataSingleton::GetSensorPtr())
        sensors->Compass(azimuth);
}

void SmsDeviceReadings::Temp(float& temperature)
{
    if (const Sensors* sensors = DataSingleton::GetSensorPtr())
        sensors->Temp(temperature);
}

void SmsDeviceReadings::Gps(float& latitude, float& longitude, float& altitude)
{
    if (const Sensors* sensors = DataSingleton::GetSensorPtr())
        sensors->Gps(latitude, longitude, altitude);
}

QStringList SmsDeviceReadings::LocalAddresses(bool ipv6)
{
    // IPv4 with the loopback address, or IPv6.
    return ipv6 ? GetLocalIPs(true, false, false) : GetLocalIPs(false, true, false);
}
