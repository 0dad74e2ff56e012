#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/sensors/SensorsPort.h"

#include <memory>

class DeviceTimers;

// The sensors kind: the one sensors object of the panel (made by the first sensors block, code
// 10064, or by the sensors' own start), the sensor callback and the sensor timer's step. The
// hub's timers drive it. This build has no sensors class: a sensors block is reported once as
// not available and the callback writes nothing.
//
// Threads: the object is set on the GUI thread while the panel is built, before the model thread
// starts; GetData runs on the model thread, UpdateData on the GUI thread. Owns the object.
class SensorsService : public DeviceKind
{
public:
    explicit SensorsService(DeviceTimers& timers);

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false otherwise.
    bool SetSensors(std::unique_ptr<SensorsPort> sensors);
    SensorsPort* Sensors() const { return m_sensors.get(); }
    DeviceTimers& Timers() { return m_timers; }

    // Model thread: three floats of a slot; nothing while there is no sensors object.
    void GetData(int slot, float* out);
    // GUI thread: the sensor timer's step.
    void UpdateData();

private:
    DeviceTimers& m_timers;
    std::unique_ptr<SensorsPort> m_sensors;
};
