#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/sensors/SensorsPort.h"

#include <QString>
#include <memory>

class DeviceTimers;
class Sensors;
struct PARA_DLG_DATA;

// The sensors kind: the one sensors object of the panel (made by the first sensors block, code
// 10064, or by InitSensor, the SMS service's switch for the GPS), the sensor callback and the
// sensor timer's step. The hub's timers drive it.
//
// Threads: the object is made on the GUI thread while the panel is built, before the model
// thread starts; GetData runs on the model thread, UpdateData on the GUI thread. Owns the object.
class SensorsService : public DeviceKind
{
public:
    explicit SensorsService(DeviceTimers& timers);
    ~SensorsService() override;

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false otherwise. Tests put their own port here.
    bool SetSensors(std::unique_ptr<SensorsPort> sensors);
    SensorsPort* Sensors() const { return m_sensors.get(); }
    // The sensors object when it is the device's own (not a test port), else null.
    ::Sensors* DeviceSensors() const { return m_device; }
    DeviceTimers& Timers() { return m_timers; }

    // A sensors block: the sensors of its five selectors (G0.E0 .. G0.E4, code n switches slot
    // n - 1) and its period (G0.E5, ms) for the sensor timer, which restarts with it.
    bool BuildSensorsBlock(const PARA_DLG_DATA& parameters);
    // Switches one slot on, making the sensors object when there is none, and starts the sensor
    // timer with the period when there is no timer yet (an existing one keeps its period).
    void InitSensor(int slot, int periodMs);

    // Model thread: three floats of a slot; nothing while there is no sensors object.
    void GetData(int slot, float* out);
    // GUI thread: the sensor timer's step.
    void UpdateData();

private:
    ::Sensors* EnsureSensors();

    DeviceTimers& m_timers;
    std::unique_ptr<SensorsPort> m_sensors;
    ::Sensors* m_device = nullptr; // m_sensors when it is a Sensors
};
