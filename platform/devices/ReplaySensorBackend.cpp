/*
 * Feeds Qt Sensors with recorded values instead of hardware. RegisterReplaySensors puts one
 * factory behind the types of kTypes and loads a replay into a process-wide pointer guarded by
 * g_replayLock. When Qt asks for a backend, the factory finds the type's slot and builds a
 * ReplaySensorBackend with the matching setter. On start the backend takes its own hold on the
 * current replay; a timer then looks up the values for the elapsed time, writes them into the
 * reading and announces it. A new replay therefore reaches a sensor only when it next starts.
 */
#include "platform/devices/ReplaySensorBackend.h"

#include <QAccelerometer>
#include <QAltimeter>
#include <QAmbientLightSensor>
#include <QAmbientTemperatureSensor>
#include <QCompass>
#include <QDir>
#include <QDistanceSensor>
#include <QFile>
#include <QGyroscope>
#include <QHumiditySensor>
#include <QLightSensor>
#include <QMagnetometer>
#include <QPressureSensor>
#include <QRotationSensor>
#include <QSensorManager>
#include <mutex>

namespace QorvPlatform {

namespace {

constexpr int kDefaultPeriodMs = 20;

std::mutex g_replayLock;
// Made with new, not make_shared: its type tag would be one more exported symbol.
std::shared_ptr<const SensorReplay> g_replay(new SensorReplay());
// While true, a test's replay is in force and a replay loaded from the settings is dropped.
bool g_replayForTests = false;

std::shared_ptr<const SensorReplay> CurrentReplay()
{
    // The pointer is copied under the lock; the copy keeps the replay alive for its holder after
    // g_replay has been replaced.
    std::lock_guard<std::mutex> lock(g_replayLock);
    return g_replay;
}

void UseReplay(SensorReplay replay, bool forTests)
{
    std::lock_guard<std::mutex> lock(g_replayLock);
    if (g_replayForTests && !forTests)
        return;
    g_replay.reset(new SensorReplay(std::move(replay)));
    g_replayForTests = forTests;
}

template <typename Reading> using Setter = void (*)(Reading*, const float*);

// One sensor type: its Qt type name and how replayed values go into its reading.
struct TypeEntry
{
    const char* type;
    QSensorBackend* (*make)(QSensor* sensor, int slot);
};

// Gives every pair of reading type and setter a function of the same signature, so that kTypes can
// be a plain table. The lambda captures nothing, which lets it convert to the Apply pointer, and
// its cast holds because the reading set below has that same type.
template <typename Reading, Setter<Reading> set> QSensorBackend* Make(QSensor* sensor, int slot)
{
    auto* backend = new ReplaySensorBackend(sensor, slot,
        [](QSensorReading* reading, const float* v) { set(static_cast<Reading*>(reading), v); });
    // Given null, setReading creates the reading itself, with the backend as its parent.
    backend->SetReading(backend->setReading<Reading>(nullptr));
    return backend;
}

template <typename Reading> void SetXyz(Reading* r, const float* v)
{
    r->setX(v[0]);
    r->setY(v[1]);
    r->setZ(v[2]);
}

void SetRotation(QRotationReading* r, const float* v)
{
    r->setFromEuler(v[0], v[1], v[2]);
}

void SetDistance(QDistanceReading* r, const float* v)
{
    r->setDistance(v[0]);
}

// The ambient light level is one of the reading's six levels (0 undefined to 5 sunny).
void SetLightLevel(QAmbientLightReading* r, const float* v)
{
    r->setLightLevel(QAmbientLightReading::LightLevel(qBound(0, int(v[0]), 5)));
}

void SetLux(QLightReading* r, const float* v)
{
    r->setLux(v[0]);
}

void SetAzimuth(QCompassReading* r, const float* v)
{
    r->setAzimuth(v[0]);
}

void SetAltitude(QAltimeterReading* r, const float* v)
{
    r->setAltitude(v[0]);
}

void SetPressure(QPressureReading* r, const float* v)
{
    r->setPressure(v[0]);
}

void SetTemperature(QAmbientTemperatureReading* r, const float* v)
{
    r->setTemperature(v[0]);
}

void SetHumidity(QHumidityReading* r, const float* v)
{
    r->setRelativeHumidity(v[0]);
}

// In the order of the sensors object's slots 0 to 11, as SensorReplay names them.
const TypeEntry kTypes[SensorReplay::kSensors] = {
    { QAccelerometer::type, Make<QAccelerometerReading, SetXyz<QAccelerometerReading>> },
    { QGyroscope::type, Make<QGyroscopeReading, SetXyz<QGyroscopeReading>> },
    { QRotationSensor::type, Make<QRotationReading, SetRotation> },
    { QDistanceSensor::type, Make<QDistanceReading, SetDistance> },
    { QAmbientLightSensor::type, Make<QAmbientLightReading, SetLightLevel> },
    { QLightSensor::type, Make<QLightReading, SetLux> },
    { QCompass::type, Make<QCompassReading, SetAzimuth> },
    { QMagnetometer::type, Make<QMagnetometerReading, SetXyz<QMagnetometerReading>> },
    { QAltimeter::type, Make<QAltimeterReading, SetAltitude> },
    { QPressureSensor::type, Make<QPressureReading, SetPressure> },
    { QAmbientTemperatureSensor::type, Make<QAmbientTemperatureReading, SetTemperature> },
    { QHumiditySensor::type, Make<QHumidityReading, SetHumidity> },
};

class ReplayFactory : public QSensorBackendFactory
{
public:
    QSensorBackend* createBackend(QSensor* sensor) override
    {
        // The index found here selects both the setter and the replayed data, so the order of
        // kTypes must match SensorReplay::kNames.
        for (int slot = 0; slot < SensorReplay::kSensors; ++slot)
            if (sensor->type() == kTypes[slot].type)
                return kTypes[slot].make(sensor, slot);
        return nullptr;
    }
};

void RegisterOnce()
{
    // Qt Sensors keeps the factory's address, so the factory must outlive the registration; a
    // static does.
    static ReplayFactory factory;
    for (const TypeEntry& entry : kTypes) {
        // Repeated calls skip the registration but set the default again.
        if (!QSensorManager::isBackendRegistered(entry.type, kReplayBackendId))
            QSensorManager::registerBackend(entry.type, kReplayBackendId, &factory);
        QSensorManager::setDefaultBackend(entry.type, kReplayBackendId);
    }
}

SensorReplay LoadFromSettings(const QString& projectFolder, QStringList& problems)
{
    const QByteArray values = qgetenv(kSensorValuesEnv);
    // A value setting that is not empty wins outright: even if none of its items can be read, no
    // file is tried.
    if (!values.isEmpty()) {
        QStringList errors;
        SensorReplay replay = SensorReplay::FromSetting(values, &errors);
        for (const QString& error : errors)
            problems << QString("%1: %2").arg(kSensorValuesEnv, error);
        return replay;
    }
    QString path = qEnvironmentVariable(kSensorReplayEnv);
    if (path.isEmpty()) {
        path = QDir(projectFolder).filePath(kSensorReplayFile);
        // Only the default file may be absent without a message; a path named by the setting goes
        // on to open() and is reported there.
        if (!QFile::exists(path))
            return SensorReplay();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems
            << QString("The sensor replay %1 cannot be read: %2").arg(path, file.errorString());
        return SensorReplay();
    }
    QStringList errors;
    // One byte over the limit is enough for FromFile to see that the file is too large, without
    // loading the rest.
    SensorReplay replay = SensorReplay::FromFile(file.read(SensorReplay::kMaxBytes + 1), &errors);
    for (const QString& error : errors)
        problems << QString("The sensor replay %1, %2").arg(path, error);
    return replay;
}

} // namespace

QStringList RegisterReplaySensors(const QString& projectFolder)
{
    RegisterOnce();
    QStringList problems;
    UseReplay(LoadFromSettings(projectFolder, problems), false);
    return problems;
}

void SetSensorReplayForTests(const SensorReplay& replay)
{
    UseReplay(replay, true);
}

void ClearSensorReplayForTests()
{
    // Leaves an empty replay, not the one the settings gave; RegisterReplaySensors has to run
    // again to load that.
    std::lock_guard<std::mutex> lock(g_replayLock);
    g_replay.reset(new SensorReplay());
    g_replayForTests = false;
}

ReplaySensorBackend::ReplaySensorBackend(QSensor* sensor, int slot, Apply apply)
    : QSensorBackend(sensor)
    , m_slot(slot)
    , m_apply(apply)
{
    addDataRate(1, 100);
    setDescription("Replayed readings");
    connect(&m_timer, &QTimer::timeout, this, &ReplaySensorBackend::Step);
}

void ReplaySensorBackend::start()
{
    // Held until the next start, so Step reads one consistent replay even if another is installed
    // meanwhile.
    m_replay = CurrentReplay();
    if (!m_replay->Has(m_slot) || !m_reading) {
        // The device lacks this sensor.
        sensorStopped();
        return;
    }
    const int rate = sensor()->dataRate();
    // The clock must run before Step reads it. The direct call to Step delivers a reading at once
    // instead of one period later.
    m_clock.start();
    Step();
    // A rate of 50 gives 20 ms and 100 gives 10 ms; above 1000 the integer division yields 0,
    // hence the floor of 1 ms.
    m_timer.start(rate > 0 ? qMax(1, 1000 / rate) : kDefaultPeriodMs);
}

void ReplaySensorBackend::stop()
{
    m_timer.stop();
}

void ReplaySensorBackend::Step()
{
    float values[SensorReplay::kMaxValues] = {};
    if (!m_replay->ValueAt(m_slot, m_clock.elapsed(), values))
        return;
    m_apply(m_reading, values);
    // Qt's timestamps are in microseconds, counted here from this start: 5,000,000 ns becomes
    // 5000.
    m_reading->setTimestamp(quint64(m_clock.nsecsElapsed() / 1000));
    newReadingAvailable();
}

} // namespace QorvPlatform
