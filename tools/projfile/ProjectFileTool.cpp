// qorv-projfile: converts the project files between their stored (encoded) form and a readable
// form, through the application's own readers and writers.
//
//   qorv-projfile decode [--kind K] ENCODED READABLE
//   qorv-projfile encode [--kind K] READABLE ENCODED
//
// K is panel ("simpnl.cfg"), io ("simio.cfg"), launch ("simlaunch.dat") or db ("sim_db.dat");
// without --kind it follows the name of the encoded file. Exit code 0 on success, 1 when a file
// cannot be read, parsed or written (the reason goes to standard error), 2 on a usage error.
#include "app/core/AtomicFileWrite.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/CriticalBox.h"
#include "app/core/ErrorListDlg.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "tools/projfile/DataBaseText.h"
#include "tools/projfile/LaunchText.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

enum class Kind { Unknown, Panel, Io, Launch, DataBase };

const char* kUsage
    = "usage: qorv-projfile decode [--kind K] ENCODED READABLE\n"
      "       qorv-projfile encode [--kind K] READABLE ENCODED\n"
      "K: panel (simpnl.cfg <-> XML), io (simio.cfg <-> XML), launch (simlaunch.dat <-> text),\n"
      "   db (sim_db.dat <-> XML); default: taken from the name of the encoded file.\n"
      "The readable forms are described in docs/file-formats.md.\n";

Kind KindFromText(const QString& text)
{
    if (text == "panel" || text == "simpnl.cfg")
        return Kind::Panel;
    if (text == "io" || text == "simio.cfg")
        return Kind::Io;
    if (text == "launch" || text == "simlaunch.dat")
        return Kind::Launch;
    if (text == "db" || text == "sim_db.dat")
        return Kind::DataBase;
    return Kind::Unknown;
}

void PrintError(const QString& text)
{
    std::fprintf(stderr, "qorv-projfile: %s\n", text.toLocal8Bit().constData());
}

bool ReadAll(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError("Cannot open file: " + path + " " + file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (WriteFileAtomically(path, bytes, &reason))
        return true;
    PrintError("Cannot write file: " + QFileInfo(path).fileName() + " " + reason);
    return false;
}

// The panel and I/O files: load with one scrambling setting, save with the other.
template <typename FileIO, typename Tree>
bool ConvertXml(
    const QString& in, const QString& out, bool decode, ErrorListDlg& errors, void (*free)(Tree*))
{
    FileIO reader(FileIO::kFileName, &errors, true);
    reader.SetScrambling(false, decode);
    Tree* tree = reader.Load(in, "QORV");
    if (!tree)
        return false;
    FileIO writer(FileIO::kFileName, &errors, true);
    writer.SetScrambling(!decode, false);
    const bool saved = writer.Save(out, tree, "QORV");
    free(tree);
    return saved;
}

bool ConvertLaunch(const QString& in, const QString& out, bool decode)
{
    QString name;
    QStringList items;
    QString reason;
    if (decode) {
        if (!QFileInfo::exists(in)) {
            PrintError("Cannot open file: " + in);
            return false;
        }
        if (!SimDataBase::ReadLaunchFile(in, name, items)) {
            PrintError(in + ": damaged launch file");
            return false;
        }
        if (!LaunchText::IsWritable(name, items, &reason)) {
            PrintError(in + ": " + reason);
            return false;
        }
        return WriteAll(out, LaunchText::Write(name, items));
    }
    QByteArray text;
    if (!ReadAll(in, text))
        return false;
    if (!LaunchText::Read(text, name, items, &reason)) {
        PrintError(in + ": " + reason);
        return false;
    }
    if (SimDataBase::WriteLaunchFile(out, name, items))
        return true;
    PrintError("Cannot write file: " + QFileInfo(out).fileName());
    return false;
}

bool ConvertDataBase(const QString& in, const QString& out, bool decode)
{
    QByteArray bytes;
    if (!ReadAll(in, bytes))
        return false;
    QList<SIM_DATA_BASE_STRUCT*> records;
    QString reason;
    const bool parsed = decode ? SimDataBase::Parse(bytes, records, &reason)
                               : DataBaseText::Read(bytes, records, &reason);
    if (!parsed) {
        PrintError(in + ": " + reason);
        return false;
    }
    const bool written
        = decode ? WriteAll(out, DataBaseText::Write(records)) : SimDataBase::Store(records, out);
    if (!written && !decode)
        PrintError("Cannot write file: " + QFileInfo(out).fileName());
    qDeleteAll(records);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    // The readers report through the error list, a dialog class: a GUI application without a
    // screen lets them run in a build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetCriticalBoxHandler([](const QString&, const QString& text) { PrintError(text); });

    QStringList args = app.arguments().mid(1);
    Kind kind = Kind::Unknown;
    const int kindAt = args.indexOf("--kind");
    if (kindAt >= 0 && kindAt + 1 < args.size()) {
        kind = KindFromText(args[kindAt + 1]);
        args.erase(args.begin() + kindAt, args.begin() + kindAt + 2);
        if (kind == Kind::Unknown) {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() != 3 || (args[0] != "decode" && args[0] != "encode")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool decode = args[0] == "decode";
    const QString in = args[1];
    const QString out = args[2];
    if (kind == Kind::Unknown)
        kind = KindFromText(QFileInfo(decode ? in : out).fileName());
    if (kind == Kind::Unknown) {
        PrintError("cannot tell the file kind from the name; give --kind");
        return 2;
    }

    ErrorListDlg errors("qorv-projfile", QString(), QString(), true);
    bool ok = false;
    switch (kind) {
    case Kind::Panel:
        ok = ConvertXml<ConfigUIPnlFileIO>(in, out, decode, errors, &SimUIPnlHelper::DeleteData);
        break;
    case Kind::Io:
        ok = ConvertXml<ConfigIOFileIO, SIM_HW_STRUCT>(
            in, out, decode, errors, &ConfigIOFileIO::DeleteData);
        break;
    case Kind::Launch:
        ok = ConvertLaunch(in, out, decode);
        break;
    case Kind::DataBase:
        ok = ConvertDataBase(in, out, decode);
        break;
    case Kind::Unknown:
        break;
    }
    for (const QString& line : errors.NumberedLines())
        PrintError(line);
    return ok ? 0 : 1;
}
