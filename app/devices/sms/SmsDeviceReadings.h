#pragma once

#include "app/devices/sms/logic/SmsReadings.h"

// The readings the SMS command language takes from this device: the sensors object that
// DataSingleton::GetSensorPtr names (0 everywhere while there is none) and the network
// interfaces' addresses.
//
// Threads: the model thread, inside the SMS callback. The sensors object exists from panel
// building until after the model thread has been joined; its accessors copy hand-over values.
class SmsDeviceReadings : public SmsReadings
{
public:
    void Acc(float& x, float& y, float& z) override;
    void Gyro(float& x, float& y, float& z) override;
    void Light(float& lux) override;
    void Compass(float& azimuth) override;
    void Temp(float& temperature) override;
    void Gps(float& latitude, float& longitude, float& altitude) override;
    QStringList LocalAddresses(bool ipv6) override;
};
