#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <vector>

// Sensor readings to replay in place of the device's motion and environment sensors, read from
// a replay file or a setting (docs/sensors-sms.md):
// - file: one reading a line, "TIME_MS SENSOR VALUE [VALUE [VALUE]]", white space between the
//   fields; "#" starts a comment; an optional line "loop MS" starts the replay again every MS
//   milliseconds. A sensor reads the values of its last line at or before the time since it
//   started (its first line's values before that), so readings change in steps.
// - setting: fixed values, "SENSOR=VALUE[,VALUE[,VALUE]]" items separated by ";".
// SENSOR is one of the names of kNames, in the order of the sensors object's slots 0 to 11.
// Numbers use a decimal point whatever the locale; values are finite single-precision numbers.
// A sensor without a line is one the device lacks.
//
// Threads: immutable once made; any thread reads it.
namespace QorvPlatform {

class SensorReplay
{
public:
    static constexpr int kSensors = 12;
    static constexpr int kMaxValues = 3;
    static constexpr int kMaxBytes = 4 * 1024 * 1024; // larger files are refused
    static constexpr int kMaxErrors = 10; // errors listed; later ones are counted only
    static const char* const kNames[kSensors];

    struct Reading
    {
        int64_t timeMs = 0;
        float values[kMaxValues] = {};
    };

    // The readings a replay file's text gives; each line that cannot be read is left out and
    // listed in `errors` as "line N: why".
    static SensorReplay FromFile(const QByteArray& text, QStringList* errors = nullptr);
    // The fixed readings a setting gives; items that cannot be read are left out and listed.
    static SensorReplay FromSetting(const QByteArray& text, QStringList* errors = nullptr);
    // The slot number of a sensor name, -1 for none.
    static int SensorByName(const QByteArray& name);

    bool Has(int sensor) const;
    bool IsEmpty() const;
    int64_t LoopMs() const { return m_loopMs; }
    const std::vector<Reading>& Readings(int sensor) const;
    // The values of `sensor` `elapsedMs` after it started; false (and `out` untouched) for a
    // sensor the replay lacks.
    bool ValueAt(int sensor, int64_t elapsedMs, float out[kMaxValues]) const;

private:
    bool AddLine(const QByteArray& line, QString& why);
    bool AddItem(const QByteArray& item, QString& why);
    void Sort();

    std::vector<Reading> m_readings[kSensors];
    int64_t m_loopMs = 0;
};

} // namespace QorvPlatform
