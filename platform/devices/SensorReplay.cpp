/*
 * Turns replay text into one time-ordered list of readings per sensor and answers which values
 * hold at a given time. FromFile and FromSetting build the object piece by piece through AddLine
 * and AddItem; a piece that fails leaves the replay unchanged and only adds a message. FromFile
 * must sort before it returns, because ValueAt finds its reading by binary search. FromSetting
 * stores at most one reading per sensor, so its lists need no sorting.
 */
#include "platform/devices/SensorReplay.h"

#include <QList>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QorvPlatform {

// The index of a name is its slot number, which also indexes m_readings; reordering the names
// would attach readings to the wrong sensors.
const char* const SensorReplay::kNames[kSensors]
    = { "accelerometer", "gyroscope", "rotation", "distance", "ambientlight", "light", "compass",
          "magnetometer", "altimeter", "pressure", "temperature", "humidity" };

namespace {

// A finite single-precision number written with a decimal point.
bool ReadValue(const QByteArray& text, float& value)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    // The range is checked as a double, before the narrowing: "1e39" parses but exceeds FLT_MAX,
    // and converting it to float would be undefined.
    if (!ok || !std::isfinite(number) || std::fabs(number) > double(FLT_MAX))
        return false;
    value = float(number);
    return true;
}

// A whole number of milliseconds, 0 or more.
bool ReadTime(const QByteArray& text, int64_t& ms)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok || number < 0)
        return false;
    ms = number;
    return true;
}

// Reads the fields from `first` on as values. Those not given stay 0, so "light 300" fills the
// reading with 300, 0, 0.
bool ReadValues(
    const QList<QByteArray>& fields, int first, SensorReplay::Reading& reading, QString& why)
{
    const int count = fields.size() - first;
    if (count < 1 || count > SensorReplay::kMaxValues) {
        why = QString("%1 values, 1 to 3 expected").arg(count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!ReadValue(fields[first + i], reading.values[i])) {
            why = QString("\"%1\" is not a finite number")
                      .arg(QString::fromLatin1(fields[first + i]));
            return false;
        }
    }
    return true;
}

void Note(QStringList* errors, int& count, const QString& text)
{
    // Without a list nothing is counted either. The count runs on past the limit so that
    // NoteOverflow can tell the rest: 13 problems give ten messages and "3 more".
    if (errors && ++count <= SensorReplay::kMaxErrors)
        errors->append(text);
}

void NoteOverflow(QStringList* errors, int count)
{
    if (errors && count > SensorReplay::kMaxErrors)
        errors->append(QString("%1 more").arg(count - SensorReplay::kMaxErrors));
}

} // namespace

int SensorReplay::SensorByName(const QByteArray& name)
{
    for (int i = 0; i < kSensors; ++i)
        if (name == kNames[i])
            return i;
    return -1;
}

bool SensorReplay::AddLine(const QByteArray& line, QString& why)
{
    // simplified() turns runs of spaces and tabs into one space, so the split yields no empty
    // fields between values.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() == 2 && fields[0] == "loop") {
        int64_t loop = 0;
        if (!ReadTime(fields[1], loop)) {
            why = "the loop time is not a whole number of milliseconds";
            return false;
        }
        // The last loop line wins, wherever it stands in the file; 0 means no loop.
        m_loopMs = loop;
        return true;
    }
    if (fields.size() < 3) {
        why = "\"TIME_MS SENSOR VALUE...\" expected";
        return false;
    }
    Reading reading;
    if (!ReadTime(fields[0], reading.timeMs)) {
        why = "the time is not a whole number of milliseconds";
        return false;
    }
    const int sensor = SensorByName(fields[1]);
    if (sensor < 0) {
        why = QString("no sensor \"%1\"").arg(QString::fromLatin1(fields[1]));
        return false;
    }
    if (!ReadValues(fields, 2, reading, why))
        return false;
    // Stored only after every field has passed, so a bad line never leaves part of a reading
    // behind.
    m_readings[sensor].push_back(reading);
    return true;
}

SensorReplay SensorReplay::FromFile(const QByteArray& text, QStringList* errors)
{
    SensorReplay replay;
    int problems = 0;
    if (text.size() > kMaxBytes) {
        Note(errors, problems, QString("larger than %1 bytes").arg(kMaxBytes));
        return replay;
    }
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Cutting at "#" may leave an empty line, which is skipped silently but still counts in
        // the reported line number.
        const int hash = lines[i].indexOf('#');
        const QByteArray line = (hash < 0 ? lines[i] : lines[i].left(hash)).trimmed();
        QString why;
        if (!line.isEmpty() && !replay.AddLine(line, why))
            Note(errors, problems, QString("line %1: %2").arg(i + 1).arg(why));
    }
    NoteOverflow(errors, problems);
    replay.Sort();
    return replay;
}

bool SensorReplay::AddItem(const QByteArray& item, QString& why)
{
    const int equals = item.indexOf('=');
    const int sensor = equals < 0 ? -1 : SensorByName(item.left(equals).trimmed());
    if (sensor < 0) {
        why = "\"SENSOR=VALUE[,VALUE[,VALUE]]\" with a sensor name expected";
        return false;
    }
    // With nothing after "=", the split gives one empty field, which ReadValues then rejects as
    // not a number.
    QList<QByteArray> fields = item.mid(equals + 1).split(',');
    for (QByteArray& field : fields)
        field = field.trimmed();
    Reading reading;
    if (!ReadValues(fields, 0, reading, why))
        return false;
    // Replaces what an earlier item gave: "light=1;light=5" leaves 5. The time stays 0.
    m_readings[sensor].assign(1, reading);
    return true;
}

SensorReplay SensorReplay::FromSetting(const QByteArray& text, QStringList* errors)
{
    SensorReplay replay;
    int problems = 0;
    const QList<QByteArray> items = text.left(kMaxBytes).split(';');
    for (int i = 0; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        QString why;
        if (!item.isEmpty() && !replay.AddItem(item, why))
            Note(errors, problems, QString("item %1: %2").arg(i + 1).arg(why));
    }
    NoteOverflow(errors, problems);
    return replay;
}

void SensorReplay::Sort()
{
    // The stable sort keeps lines of equal time in file order, so ValueAt picks the later of them.
    for (std::vector<Reading>& readings : m_readings)
        std::stable_sort(readings.begin(), readings.end(),
            [](const Reading& a, const Reading& b) { return a.timeMs < b.timeMs; });
}

bool SensorReplay::Has(int sensor) const
{
    // The range check comes first and guards the array access, here and in the methods that ask
    // Has before they index.
    return sensor >= 0 && sensor < kSensors && !m_readings[sensor].empty();
}

bool SensorReplay::IsEmpty() const
{
    for (int i = 0; i < kSensors; ++i)
        if (Has(i))
            return false;
    return true;
}

const std::vector<SensorReplay::Reading>& SensorReplay::Readings(int sensor) const
{
    // Static, so that the returned reference stays valid for a sensor without readings.
    static const std::vector<Reading> none;
    return Has(sensor) ? m_readings[sensor] : none;
}

bool SensorReplay::ValueAt(int sensor, int64_t elapsedMs, float out[kMaxValues]) const
{
    if (!Has(sensor))
        return false;
    const std::vector<Reading>& readings = m_readings[sensor];
    // With a loop of 1000, 2300 ms becomes 300; given readings at 0, 250 and 500, the search stops
    // at 500 and the one before it, 250, is used. Negative times are raised to 0 first, since
    // their remainder would be negative.
    const int64_t at = m_loopMs > 0 ? std::max<int64_t>(elapsedMs, 0) % m_loopMs : elapsedMs;
    // The last reading at or before `at`; the first one before the first time.
    auto after = std::upper_bound(readings.begin(), readings.end(), at,
        [](int64_t time, const Reading& reading) { return time < reading.timeMs; });
    const Reading& reading = after == readings.begin() ? readings.front() : *(after - 1);
    std::copy(reading.values, reading.values + kMaxValues, out);
    return true;
}

} // namespace QorvPlatform
