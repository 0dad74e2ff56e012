#include "app/devices/sensors/Sensors.h"

#include "app/core/DataSingleton.h"
#include "platform/devices/GpsSource.h"
#include "platform/devices/ReplaySensorBackend.h"

#include <QAccelerometer>
#include <QAltimeter>
#include <QAmbientLightSensor>
#include <QAmbientTemperatureSensor>
#include <QCompass>
#include <QDistanceSensor>
#include <QGyroscope>
#include <QHumiditySensor>
#include <QLightSensor>
#include <QMagnetometer>
#include <QPressureSensor>
#include <QRotationSensor>

namespace {

// One Qt sensor slot: how its sensor is made and how its reading fills the slot's values.
struct SlotKind
{
    QSensor* (*make)();
    Sensors::Values (*read)(QSensorReading* reading);
};

template <typename SensorType> QSensor* Make()
{
    return new SensorType();
}

template <typename Reading> Sensors::Values Xyz(QSensorReading* reading)
{
    auto* r = static_cast<Reading*>(reading);
    return { float(r->x()), float(r->y()), float(r->z()) };
}

Sensors::Values One(qreal value)
{
    return { float(value), 0.0f, 0.0f };
}

const SlotKind kSlotKinds[Sensors::kQtSensors] = {
    { Make<QAccelerometer>, Xyz<QAccelerometerReading> },
    { Make<QGyroscope>, Xyz<QGyroscopeReading> },
    { Make<QRotationSensor>, Xyz<QRotationReading> },
    { Make<QDistanceSensor>,
        [](QSensorReading* r) { return One(static_cast<QDistanceReading*>(r)->distance()); } },
    // The light level as its small whole number (0 undefined to 5 sunny), not lux.
    { Make<QAmbientLightSensor>,
        [](QSensorReading* r) {
            return One(qreal(static_cast<QAmbientLightReading*>(r)->lightLevel()));
        } },
    { Make<QLightSensor>,
        [](QSensorReading* r) { return One(static_cast<QLightReading*>(r)->lux()); } },
    { Make<QCompass>,
        [](QSensorReading* r) { return One(static_cast<QCompassReading*>(r)->azimuth()); } },
    { Make<QMagnetometer>, Xyz<QMagnetometerReading> },
    { Make<QAltimeter>,
        [](QSensorReading* r) { return One(static_cast<QAltimeterReading*>(r)->altitude()); } },
    { Make<QPressureSensor>,
        [](QSensorReading* r) { return One(static_cast<QPressureReading*>(r)->pressure()); } },
    { Make<QAmbientTemperatureSensor>,
        [](QSensorReading* r) {
            return One(static_cast<QAmbientTemperatureReading*>(r)->temperature());
        } },
    { Make<QHumiditySensor>,
        [](QSensorReading* r) {
            return One(static_cast<QHumidityReading*>(r)->relativeHumidity());
        } },
};

std::unique_ptr<QorvPlatform::GpsSource> MakeGpsSource(const QString& projectFolder)
{
    QString problem;
    std::unique_ptr<QorvPlatform::GpsSource> source
        = QorvPlatform::CreateGpsSource(projectFolder, &problem);
    if (!problem.isEmpty())
        DataSingleton::PostMessage(2, "GPS: " + problem);
    return source;
}

} // namespace

Sensors::Sensors(const QString& projectFolder)
    : m_gps(MakeGpsSource(projectFolder))
{
    // The desktop's sensors replay readings; the backend must be in place before any sensor
    // connects to one.
    for (const QString& problem : QorvPlatform::RegisterReplaySensors(projectFolder))
        DataSingleton::PostMessage(2, "Sensors: " + problem);
    for (int slot = 0; slot < kQtSensors; ++slot)
        m_sensors[slot].reset(kSlotKinds[slot].make());
    DataSingleton::SetSensorPtr(this);
}

Sensors::~Sensors()
{
    if (DataSingleton::GetSensorPtr() == this)
        DataSingleton::SetSensorPtr(nullptr);
}

void Sensors::SetActive(int slot, bool on)
{
    if (slot == kGpsSlot) {
        m_gps.setActive(on);
        return;
    }
    if (slot < 0 || slot >= kQtSensors)
        return;
    QSensor* sensor = m_sensors[slot].get();
    sensor->setAlwaysOn(true);
    sensor->setDataRate(0);
    if (auto* accelerometer = qobject_cast<QAccelerometer*>(sensor))
        accelerometer->setAccelerationMode(QAccelerometer::Combined);
    sensor->setActive(on);
}

void Sensors::UpdateData()
{
    for (int slot = 0; slot < kQtSensors; ++slot) {
        QSensor* sensor = m_sensors[slot].get();
        if (sensor->isActive() && sensor->reading())
            m_slots[slot].Store(kSlotKinds[slot].read(sensor->reading()));
    }
    if (m_gps.IsOn() && m_gps.isActive()) {
        m_gps.UpdateLocation();
        // Degrees and metres times 1000 in double, then single precision.
        m_slots[kGpsSlot].Store({ float(m_gps.Latitude() * 1000.0),
            float(m_gps.Longitude() * 1000.0), float(m_gps.Altitude() * 1000.0) });
    }
}

Sensors::Values Sensors::Slot(int slot) const
{
    Values values {};
    m_slots[slot].Load(values);
    return values;
}

void Sensors::GetData(int slot, float* out)
{
    if (!out || slot < 0 || slot >= kSlots)
        return;
    Values values;
    if (m_slots[slot].Load(values))
        std::copy(values.begin(), values.end(), out);
}

void Sensors::Acc(float& x, float& y, float& z) const
{
    const Values v = Slot(0);
    x = v[0];
    y = v[1];
    z = v[2];
}

void Sensors::Gyro(float& x, float& y, float& z) const
{
    const Values v = Slot(1);
    x = v[0];
    y = v[1];
    z = v[2];
}

void Sensors::Light(float& lux) const
{
    lux = Slot(5)[0];
}

void Sensors::Compass(float& azimuth) const
{
    azimuth = Slot(6)[0];
}

void Sensors::Temp(float& temperature) const
{
    temperature = Slot(10)[0];
}

void Sensors::Gps(float& latitude, float& longitude, float& altitude) const
{
    const Values v = Slot(kGpsSlot);
    latitude = v[0];
    longitude = v[1];
    altitude = v[2];
}

QSensor* Sensors::Sensor(int slot) const
{
    return slot >= 0 && slot < kQtSensors ? m_sensors[slot].get() : nullptr;
}
