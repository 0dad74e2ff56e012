#pragma once

#include "app/core/handover/LatestValueSlot.h"
#include "app/devices/sensors/GPSSensor.h"
#include "app/devices/sensors/SensorsPort.h"

#include <QString>
#include <array>
#include <memory>

class QSensor;

// The device's motion, environment and position readings in 13 slots of three values: slots 0
// to 11 from Qt Sensors (accelerometer, gyroscope, rotation, distance, ambient light level, lux,
// compass, magnetometer, altimeter, pressure, ambient temperature, humidity; values a reading
// lacks stay 0), slot 12 the GPS fix times 1000 (thousandths of a degree for latitude and
// longitude, thousandths of a metre for the altitude). A sensor the device lacks never becomes
// active and its slot stays 0; a slot keeps its last values when its sensor stops delivering.
// Sensors are switched on only, never off.
//
// Threads: made, switched on and refreshed (UpdateData, the sensor timer) on the GUI thread,
// where the Qt sensors and the GPS live. The model thread reads a slot (GetData, and the SMS
// accessors inside the SMS callback) from the slot's latest-value hand-over, which keeps one
// reading's three values together and never waits for the GUI thread. Owned by the sensors
// kind; announces itself to DataSingleton::GetSensorPtr while it exists.
class Sensors : public SensorsPort
{
public:
    static constexpr int kSlots = 13;
    static constexpr int kQtSensors = 12;
    static constexpr int kGpsSlot = 12;
    using Values = std::array<float, 3>;

    // `projectFolder`: where the desktop's sensor replay and GPS log are looked for.
    explicit Sensors(const QString& projectFolder);
    ~Sensors() override;

    Sensors(const Sensors&) = delete;
    Sensors& operator=(const Sensors&) = delete;

    // Slots 0 to 11 switch their Qt sensor (always on, default rate; the accelerometer in the
    // combined mode), slot 12 the GPS; any other slot nothing.
    void SetActive(int slot, bool on);

    // SensorsPort
    void UpdateData() override;
    void GetData(int slot, float* out) override;

    // For the SMS command language, each one slot's values taken together.
    void Acc(float& x, float& y, float& z) const;
    void Gyro(float& x, float& y, float& z) const;
    void Light(float& lux) const;
    void Compass(float& azimuth) const;
    void Temp(float& temperature) const;
    void Gps(float& latitude, float& longitude, float& altitude) const;

    QSensor* Sensor(int slot) const;
    GPSSensor& GpsSensor() { return m_gps; }

private:
    Values Slot(int slot) const;

    LatestValueSlot<Values> m_slots[kSlots];
    std::unique_ptr<QSensor> m_sensors[kQtSensors];
    GPSSensor m_gps;
};
