#pragma once

#include "platform/devices/SensorReplay.h"

#include <QElapsedTimer>
#include <QSensorBackend>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

// The desktop's motion and environment sensors: one Qt Sensors backend, registered through Qt
// Sensors' own backend interface for the twelve sensor types the panel reads and made their
// default, that replays readings (platform/devices/SensorReplay.h). A sensor that the replay
// lacks is one the device lacks: it stops as soon as it starts and never becomes active.
//
// Threads: GUI thread, like the sensors it serves; the replay itself is shared read-only.
namespace QorvPlatform {

inline constexpr const char* kReplayBackendId = "qorv.replay";
inline constexpr const char* kSensorValuesEnv = "QORV_SENSOR_VALUES";
inline constexpr const char* kSensorReplayEnv = "QORV_SENSOR_REPLAY";
inline constexpr const char* kSensorReplayFile = "sensors.replay";

// Registers the backend for the twelve types (once per process) and loads the replay that
// sensors started from now on use: the setting QORV_SENSOR_VALUES, else the file that
// QORV_SENSOR_REPLAY names, else "sensors.replay" in the project folder when there is one, else
// none. Returns what could not be read (empty when all was well).
QStringList RegisterReplaySensors(const QString& projectFolder);

// Test double: sensors started from now on replay `replay`, whatever the settings say, until
// ClearSensorReplayForTests.
void SetSensorReplayForTests(const SensorReplay& replay);
void ClearSensorReplayForTests();

// One replaying sensor. The factory gives it the reading of its sensor's type; it refreshes the
// reading at the sensor's data rate (50 per second when the rate is 0, the default) from the
// time since it was started.
class ReplaySensorBackend : public QSensorBackend
{
    Q_OBJECT
public:
    using Apply = void (*)(QSensorReading* reading, const float* values);

    ReplaySensorBackend(QSensor* sensor, int slot, Apply apply);

    void SetReading(QSensorReading* reading) { m_reading = reading; }
    void start() override;
    void stop() override;

private:
    void Step();

    int m_slot;
    Apply m_apply;
    QSensorReading* m_reading = nullptr;
    std::shared_ptr<const SensorReplay> m_replay;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace QorvPlatform
