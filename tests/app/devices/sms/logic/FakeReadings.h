#pragma once

#include "app/devices/sms/logic/SmsReadings.h"

// Fixed device readings for the command language: what a sensors object with these slots and a
// device with these addresses would give.
class FakeReadings : public SmsReadings
{
public:
    void Acc(float& x, float& y, float& z) override
    {
        x = 0.5f;
        y = -1.25f;
        z = 9.81f;
    }
    void Gyro(float& x, float& y, float& z) override
    {
        x = 0.001f;
        y = 0.002f;
        z = -0.003f;
    }
    void Light(float& lux) override { lux = 350.0f; }
    void Compass(float& azimuth) override { azimuth = 271.5f; }
    void Temp(float& temperature) override { temperature = 21.8f; }
    // 12.5 and 45.25 degrees, 100 m, as the GPS slot holds them.
    void Gps(float& latitude, float& longitude, float& altitude) override
    {
        latitude = 12500.0f;
        longitude = 45250.0f;
        altitude = 100000.0f;
    }
    QStringList LocalAddresses(bool ipv6) override
    {
        return ipv6 ? QStringList { "::1" } : QStringList { "127.0.0.1", "192.0.2.5" };
    }
};
