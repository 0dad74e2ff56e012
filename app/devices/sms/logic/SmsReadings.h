#pragma once

#include <QStringList>

// What the SMS command language reads of the device: the sensor readings of the sensors object
// (each reading one slot's values taken together) and the device's network addresses. A device
// without a sensors object reads 0 everywhere.
//
// Threads: called on the model thread, inside the model's SMS callback. The implementation
// copies from hand-over objects and never waits for the GUI thread.
class SmsReadings
{
public:
    virtual ~SmsReadings() = default;

    virtual void Acc(float& x, float& y, float& z) = 0;
    virtual void Gyro(float& x, float& y, float& z) = 0;
    virtual void Light(float& lux) = 0;
    virtual void Compass(float& azimuth) = 0;
    virtual void Temp(float& temperature) = 0;
    // Latitude and longitude in thousandths of a degree, altitude in thousandths of a metre.
    virtual void Gps(float& latitude, float& longitude, float& altitude) = 0;
    // The device's IPv4 addresses (loopback included) or its IPv6 addresses.
    virtual QStringList LocalAddresses(bool ipv6) = 0;
};
