/*
 * Reads and writes the simulation database and the launch file as byte buffers. Load fetches the
 * database under its size cap and gives it to Parse, which walks it with BoundedReader; Serialize
 * produces the same layout through QDataStream, so the two must change together. Launch files go
 * through ReadLaunch, whose result ReadLaunchFile reduces to a bool and ReadLaunchAtStartUp turns
 * into messages. Both writers replace their file through WriteFileAtomically.
 */
#include "app/core/SimDataBase.h"

#include "app/core/AtomicFileWrite.h"
#include "app/core/CriticalBox.h"
#include "app/core/DataSingleton.h"
#include "app/core/EncodeDecodeData.h"
#include "app/core/ProjectFileLimits.h"
#include "app/core/ProjectFileRead.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/XmlFieldText.h"
#include "platform/Assets.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

constexpr const char* kTitle = "QORV";
// key 1, key 2, type, key 3, count and five array counts: the smallest record.
constexpr qint64 kMinRecordBytes = 8 + 8 + 4 + 4 + 4 + 5 * 4;

// Reads big-endian values from a byte buffer; every read is checked against the bytes left, so a
// damaged count cannot make it read or reserve beyond the file.
class BoundedReader
{
public:
    // Keeps a pointer into bytes without copying, so the array must outlive the reader and stay
    // unmodified.
    explicit BoundedReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uint8_t*>(bytes.constData()))
        , m_size(bytes.size())
    {
    }
    qint64 Remaining() const { return m_size - m_pos; }
    qint64 Position() const { return m_pos; }

    // One big-endian value of T's size: integers as they are, doubles by their bits.
    template <typename T> bool Read(T& value)
    {
        // A refused read leaves both the value and the position unchanged.
        if (Remaining() < qint64(sizeof(T)))
            return false;
        // The first byte ends up highest: 00 00 01 02 gives 258.
        uint64_t raw = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            raw = (raw << 8) | m_data[m_pos++];
        if constexpr (std::is_floating_point_v<T>) {
            // Copies the bits instead of converting the number: 0x3FF0000000000000 becomes 1.0.
            std::memcpy(&value, &raw, sizeof(value));
        } else {
            value = T(raw);
        }
        return true;
    }

    // A uint32 element count, then the elements; the count must fit in the bytes left.
    template <typename T, typename Stored> bool ReadArray(std::vector<T>& out)
    {
        uint32_t count = 0;
        // Checked before resize, and by division so that a huge count cannot overflow. With 10
        // bytes left and 8-byte elements, 10 / 8 allows one, so a count of 2 is refused. The size
        // that matters is that of Stored: a float takes 8 bytes in the file.
        if (!Read(count) || qint64(count) > Remaining() / qint64(sizeof(Stored)))
            return false;
        out.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            Stored v {};
            if (!Read(v))
                return false;
            if constexpr (std::is_same_v<T, float>)
                out[i] = XmlFieldText::ToFloat(v); // beyond float range saturates
            else
                out[i] = T(v);
        }
        return true;
    }

private:
    const uint8_t* m_data;
    qint64 m_size;
    // Never passes m_size, because Read checks before it advances; Remaining therefore never goes
    // negative.
    qint64 m_pos = 0;
};

// The order of the reads is the file layout and stops at the first failure. Each scalar is read at
// the width of its struct field, so changing a field's type changes the format and must be matched
// in Serialize and kMinRecordBytes.
bool ReadRecord(BoundedReader& in, SIM_DATA_BASE_STRUCT& r)
{
    return in.Read(r.key1) && in.Read(r.key2) && in.Read(r.type) && in.Read(r.key3)
        && in.Read(r.count) && in.ReadArray<uint8_t, uint8_t>(r.uint8_data)
        && in.ReadArray<int32_t, int32_t>(r.int32_data)
        && in.ReadArray<int64_t, int64_t>(r.int64_data)
        && in.ReadArray<float, double>(r.float_data) // floats are stored as doubles
        && in.ReadArray<double, double>(r.double_data);
}

void Report(int level, const QString& text)
{
    DataSingleton::PostMessage(level, text);
}

// A list of strings whose count must fit in the bytes left (each string takes at least 4) and
// in the launch list's cap.
bool ReadStringList(QDataStream& in, QStringList& list, QString& reason)
{
    // Takes apart by hand what WriteLaunchFile writes with one operator for the whole list, so
    // that the count can be checked before any string is read.
    quint32 count = 0;
    in >> count;
    // With 40 bytes left, at most 10 entries can follow.
    if (in.status() != QDataStream::Ok || qint64(count) > in.device()->bytesAvailable() / 4) {
        reason = "the launch list is truncated";
        return false;
    }
    if (count > quint32(ProjectFileLimits::kLaunchEntries)) {
        reason = QString("the launch list holds %1 entries, more than %2")
                     .arg(count)
                     .arg(ProjectFileLimits::kLaunchEntries);
        return false;
    }
    list.clear();
    for (quint32 i = 0; i < count; ++i) {
        QString s;
        in >> s;
        if (in.status() != QDataStream::Ok) {
            reason = QString("launch entry %1 of %2 is truncated").arg(i + 1).arg(count);
            return false;
        }
        list.append(s);
    }
    return true;
}

} // namespace

bool SimDataBase::Parse(
    const QByteArray& bytes, QList<SIM_DATA_BASE_STRUCT*>& records, QString* reason)
{
    // An empty file is a valid database without records, not a damaged one.
    if (bytes.isEmpty())
        return true;
    BoundedReader in(bytes);
    int32_t count = 0;
    // The smallest record takes 48 bytes. A 100-byte file has 96 left after the count, so a count
    // of 2 passes and 3 is refused before any record is allocated.
    if (!in.Read(count) || count < 0 || qint64(count) > in.Remaining() / kMinRecordBytes) {
        if (reason)
            *reason = QString("record count %1 does not fit the file").arg(count);
        return false;
    }
    QList<SIM_DATA_BASE_STRUCT*> parsed;
    for (int32_t i = 0; i < count; ++i) {
        // The unique_ptr frees a half-read record on failure; ownership moves to the list only
        // once the record is complete.
        auto record = std::make_unique<SIM_DATA_BASE_STRUCT>();
        if (!ReadRecord(in, *record)) {
            if (reason)
                *reason = QString("record %1 of %2 is truncated or damaged at byte %3")
                              .arg(i + 1)
                              .arg(count)
                              .arg(in.Position());
            // Frees the records read so far. The caller's list has not been touched yet.
            qDeleteAll(parsed);
            return false;
        }
        parsed.append(record.release());
    }
    // Appending only here makes the result all or nothing, and records already in the list stay in
    // front.
    records.append(parsed);
    return true;
}

bool SimDataBase::Load(QList<SIM_DATA_BASE_STRUCT*>& records, const QString& projectPath,
    QWidget* parent, QString* failure)
{
    const QString path = QorvPlatform::ResolveAssetsPath(projectPath + "/" + kDataBaseFile);
    QByteArray bytes;
    QString reason;
    // Parse runs only after a complete read, and whichever step fails leaves its text in reason.
    if (!ReadRegularFile(path, ProjectFileLimits::kDataBaseBytes, bytes, reason)
        || !Parse(bytes, records, &reason)) {
        // The box keeps its one line; the message window says which file and why.
        Report(3, "Cannot load simulation database file. " + path + ": " + reason);
        if (failure)
            *failure = path + ": " + reason;
        ShowCriticalBox(parent, kTitle, "Cannot load simulation database file.");
        return false;
    }
    return true;
}

QByteArray SimDataBase::Serialize(const QList<SIM_DATA_BASE_STRUCT*>& records)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Byte order and precision have to match BoundedReader, which expects the highest byte first
    // and 8-byte floating-point values.
    out.setByteOrder(QDataStream::BigEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // The casts here and below fix the width of each value in the file, whatever type the field or
    // size() has.
    out << qint32(records.size());
    for (const SIM_DATA_BASE_STRUCT* r : records) {
        out << qint64(r->key1) << qint64(r->key2) << qint32(r->type) << qint32(r->key3)
            << qint32(r->count);
        out << quint32(r->uint8_data.size());
        for (uint8_t v : r->uint8_data)
            out << quint8(v);
        out << quint32(r->int32_data.size());
        for (int32_t v : r->int32_data)
            out << qint32(v);
        out << quint32(r->int64_data.size());
        for (int64_t v : r->int64_data)
            out << qint64(v);
        out << quint32(r->float_data.size());
        // Widened to double because ReadRecord reads this array as doubles; the widening itself
        // loses nothing.
        for (float v : r->float_data)
            out << double(v);
        out << quint32(r->double_data.size());
        for (double v : r->double_data)
            out << v;
    }
    return bytes;
}

bool SimDataBase::Store(const QList<SIM_DATA_BASE_STRUCT*>& records, const QString& path)
{
    return WriteFileAtomically(QorvPlatform::ResolveAssetsPath(path), Serialize(records));
}

bool SimDataBase::ReadLaunchFile(
    const QString& path, QString& projectName, QStringList& items, QString* reason)
{
    QString why;
    const LaunchRead result = ReadLaunch(path, projectName, items, why);
    if (reason)
        *reason = why;
    // A missing file is a failure here, whereas start-up accepts it without a message.
    return result == LaunchRead::Read;
}

SimDataBase::LaunchRead SimDataBase::ReadLaunch(
    const QString& path, QString& projectName, QStringList& items, QString& reason)
{
    const QString resolved = QorvPlatform::ResolveAssetsPath(path);
    // Tested separately so that a missing file can be told from one that exists but cannot be
    // read.
    if (!QFileInfo::exists(resolved)) {
        reason = "Cannot open file: " + resolved + " No such file or directory";
        return LaunchRead::Missing;
    }
    QByteArray bytes;
    if (!ReadRegularFile(resolved, ProjectFileLimits::kLaunchBytes, bytes, reason)) {
        reason = "Cannot open file: " + resolved + " " + reason;
        return LaunchRead::Unreadable;
    }
    // Filled in place of the arguments, which must stay unchanged until the outcome is known.
    QStringList list;
    QString name;
    bool ok
        = DecodeProjectData(bytes, kLaunchScrambleKind, ProjectFileLimits::kLaunchBytes, reason);
    if (ok) {
        // Uses the stream's default settings, as WriteLaunchFile does; a setting changed on one
        // side has to be changed on the other.
        QDataStream in(bytes);
        in >> name;
        ok = in.status() == QDataStream::Ok;
        if (!ok)
            reason = "the project name is truncated";
        // The list is not tried after a bad name, so the reason for the name survives.
        ok = ok && ReadStringList(in, list, reason);
    }
    // A sound name followed by a truncated list is dropped too: the caller gets both parts or
    // neither.
    projectName = ok ? name : QString();
    items = ok ? list : QStringList();
    if (!ok)
        reason = resolved + ": " + reason;
    return ok ? LaunchRead::Read : LaunchRead::Damaged;
}

bool SimDataBase::WriteLaunchFile(
    const QString& path, const QString& projectName, const QStringList& items)
{
    QByteArray bytes;
    {
        // The inner scope destroys the stream before the array it writes to is encoded in place.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << projectName << items;
    }
    // Uses the same kind as ReadLaunch; a different one would make the file undecodable.
    EncodeDecodeData(bytes, true, kLaunchScrambleKind);
    return WriteFileAtomically(QorvPlatform::ResolveAssetsPath(path), bytes);
}

void SimDataBase::LoadStorePrevProjectLaunchPara(
    QString& projectName, QStringList& items, const QString& folder, bool store)
{
    const QString path = folder + "/" + kLaunchFile;
    if (store)
        WriteLaunchFile(path, projectName, items);
    else
        ReadLaunchAtStartUp(path, projectName, items);
}

void SimDataBase::ReadLaunchAtStartUp(const QString& path, QString& projectName, QStringList& items)
{
    QString reason;
    switch (ReadLaunch(path, projectName, items, reason)) {
    case LaunchRead::Read:
    case LaunchRead::Missing:
        break; // a project without a launch file runs on the defaults, as described
    case LaunchRead::Unreadable:
        // On this path ReadLaunch returned before it assigned either argument, so the caller's
        // values still stand.
        Report(2, reason + "; the launch list is left as it was");
        break;
    case LaunchRead::Damaged:
        // The reason already begins with the resolved path, so the message names the file.
        Report(2, "Damaged launch file " + reason + "; read as an empty launch list");
        break;
    }
}
