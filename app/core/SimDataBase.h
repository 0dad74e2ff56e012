#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
struct SIM_DATA_BASE_STRUCT;

// Loaders of the simulation database "sim_db.dat" and of the launch file "simlaunch.dat".
// Static, GUI thread, at start-up; the record list belongs to the caller.
class SimDataBase
{
public:
    static constexpr const char* kDataBaseFile = "sim_db.dat";
    static constexpr const char* kLaunchFile = "simlaunch.dat";
    static constexpr int kLaunchScrambleKind = 3;

    // Appends the records of projectPath + "/sim_db.dat". False, after a critical box, when the
    // file cannot be opened or is damaged (a count beyond the remaining bytes, a truncated
    // record); a damaged file appends nothing. `failure` then names the file and the reason.
    static bool Load(QList<SIM_DATA_BASE_STRUCT*>& records, const QString& projectPath,
        QWidget* parent, QString* failure = nullptr);
    // Parses the bytes of a "sim_db.dat"; false with a reason when they are damaged. The caller
    // owns what is appended (only on success).
    static bool Parse(
        const QByteArray& bytes, QList<SIM_DATA_BASE_STRUCT*>& records, QString* reason);
    // Writes records in the same layout (the project-file tool authors databases with it); the
    // old file is kept when the write fails.
    static bool Store(const QList<SIM_DATA_BASE_STRUCT*>& records, const QString& path);
    static QByteArray Serialize(const QList<SIM_DATA_BASE_STRUCT*>& records);

    // store false: reads folder + "/simlaunch.dat" into the two arguments (a missing file
    // changes nothing, a damaged one gives an empty name and list). store true: writes them,
    // replacing the file only once it is complete; a failure is skipped silently.
    static void LoadStorePrevProjectLaunchPara(
        QString& projectName, QStringList& items, const QString& folder, bool store);
    // The same for the tool, with results: true when the file was read or written whole; reason
    // (when given) says why not.
    static bool ReadLaunchFile(
        const QString& path, QString& projectName, QStringList& items, QString* reason = nullptr);
    static bool WriteLaunchFile(
        const QString& path, const QString& projectName, const QStringList& items);

private:
    enum class LaunchRead { Read, Missing, Unreadable, Damaged };
    // Missing and Unreadable leave both arguments unchanged; Damaged empties them.
    static LaunchRead ReadLaunch(
        const QString& path, QString& projectName, QStringList& items, QString& reason);
    // The load of start-up: a damaged or unreadable file is said once in the message window.
    static void ReadLaunchAtStartUp(const QString& path, QString& projectName, QStringList& items);
};
