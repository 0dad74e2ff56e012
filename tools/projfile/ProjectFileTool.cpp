// qorv-projfile: converts the project files between their stored (encoded) form and a readable
// form, through the application's own readers and writers.
//
//   qorv-projfile decode [--kind K] ENCODED READABLE
//   qorv-projfile encode [--kind K] READABLE ENCODED
//
// K is panel ("simpnl.cfg"), io ("simio.cfg"), launch ("simlaunch.dat") or db ("sim_db.dat");
// without --kind it follows the name of the encoded file. "-" is standard input or output; an
// output that is not a regular file (a pipe, /dev/stdout) is written to, not replaced. Exit code
// 0 on success, 1 when a file cannot be read, parsed or written (the reason goes to standard
// error), 2 on a usage error (what was wrong, then the usage).
#include "app/core/AtomicFileWrite.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/CriticalBox.h"
#include "app/core/ErrorList.h"
#include "app/core/ProjectFileLimits.h"
#include "app/core/ProjectFileRead.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "tools/projfile/DataBaseText.h"
#include "tools/projfile/LaunchText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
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

// The same file under two names (links and relative paths included).
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

void PrintError(const QString& text)
{
    std::fprintf(stderr, "qorv-projfile: %s\n", text.toLocal8Bit().constData());
}

// The readable forms are read whole; none is larger than the largest stored kind.
constexpr int64_t kMaxInputBytes = ProjectFileLimits::kDataBaseBytes;

bool ReadAll(const QString& path, QByteArray& bytes)
{
    QString reason;
    if (ReadRegularFile(path, kMaxInputBytes, bytes, reason))
        return true;
    PrintError("Cannot open file: " + path + " " + reason);
    return false;
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (WriteFileAtomically(path, bytes, &reason))
        return true;
    PrintError("Cannot write file: " + QFileInfo(path).fileName() + " " + reason);
    return false;
}

// The first start element of an XML text, or an empty name.
QString RootElement(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name().toString();
    }
    return QString();
}

// A readable XML form must be the document of its kind: the application's readers do not look
// at the root, so a database or I/O file would otherwise encode as an empty panel.
bool HasRoot(const QString& path, const char* root)
{
    QByteArray xml;
    if (!ReadAll(path, xml))
        return false;
    const QString found = RootElement(xml);
    if (found == QLatin1String(root))
        return true;
    PrintError(path + ": the root element must be " + root
        + (found.isEmpty() ? QString(" (none found)") : ", not " + found));
    return false;
}

// The panel and I/O files: load with one scrambling setting, save with the other.
template <typename FileIO, typename Tree>
bool ConvertXml(
    const QString& in, const QString& out, bool decode, ErrorList& errors, void (*free)(Tree*))
{
    if (!decode && !HasRoot(in, FileIO::kRootElement))
        return false;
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
        if (!SimDataBase::ReadLaunchFile(in, name, items, &reason)) {
            PrintError("damaged launch file " + reason);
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

// What the command line asked for.
struct Request
{
    bool decode = false;
    Kind kind = Kind::Unknown;
    QString in;
    QString out;
};

// Empty when the arguments make a request, else what was wrong with them.
QString ParseArguments(QStringList args, Request& request)
{
    const int kindAt = args.indexOf("--kind");
    if (kindAt >= 0) {
        if (kindAt + 1 >= args.size())
            return "--kind needs a value: panel, io, launch or db";
        request.kind = KindFromText(args[kindAt + 1]);
        if (request.kind == Kind::Unknown)
            return "unknown kind \"" + args[kindAt + 1] + "\": panel, io, launch or db";
        args.erase(args.begin() + kindAt, args.begin() + kindAt + 2);
    }
    if (args.isEmpty())
        return "missing verb: decode or encode";
    if (args[0] != "decode" && args[0] != "encode")
        return "unknown verb \"" + args[0] + "\": decode or encode";
    request.decode = args[0] == "decode";
    const QString names = request.decode ? "ENCODED and READABLE" : "READABLE and ENCODED";
    if (args.size() < 3)
        return "missing argument: " + args[0] + " needs " + names;
    if (args.size() > 3)
        return "unexpected argument \"" + args[3] + "\": " + args[0] + " takes " + names;
    request.in = args[1];
    request.out = args[2];
    if (request.kind == Kind::Unknown)
        request.kind
            = KindFromText(QFileInfo(request.decode ? request.in : request.out).fileName());
    if (request.kind == Kind::Unknown)
        return "cannot tell the file kind from the name; give --kind";
    if (request.in != "-" && request.out != "-" && SameFile(request.in, request.out))
        return "the input and the output are the same file: " + request.in;
    return QString();
}

// Standard input, or an input that is not a regular file (a pipe), is copied to a scratch file
// first: the readers take regular files only. Returns the path to read, empty on failure.
QString StagedInput(const QString& in, const QTemporaryDir& scratch)
{
    const bool stdIn = in == "-";
    if (!stdIn && (!QFileInfo::exists(in) || QFileInfo(in).isFile()))
        return in;
    QFile source;
    const bool opened = stdIn ? source.open(stdin, QIODevice::ReadOnly)
                              : (source.setFileName(in), source.open(QIODevice::ReadOnly));
    if (!opened) {
        PrintError("Cannot open file: " + in + " " + source.errorString());
        return QString();
    }
    const QByteArray bytes = source.read(kMaxInputBytes + 1);
    if (bytes.size() > kMaxInputBytes) {
        PrintError(in + ": larger than the " + SizeLimitText(kMaxInputBytes) + " limit");
        return QString();
    }
    const QString staged = scratch.filePath("input");
    QFile copy(staged);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
        PrintError("Cannot write file: " + staged + " " + copy.errorString());
        return QString();
    }
    return staged;
}

// Standard output, or an output that exists and is not a regular file, receives the converted
// bytes from a scratch file: renaming over a device or a pipe would replace it.
bool NeedsStagedOutput(const QString& out)
{
    return out == "-" || (QFileInfo::exists(out) && !QFileInfo(out).isFile());
}

bool CopyStagedOutput(const QString& staged, const QString& out)
{
    QByteArray bytes;
    {
        QFile file(staged);
        if (!file.open(QIODevice::ReadOnly)) {
            PrintError("Cannot open file: " + staged + " " + file.errorString());
            return false;
        }
        bytes = file.readAll();
    }
    QFile target;
    const bool opened = out == "-" ? target.open(stdout, QIODevice::WriteOnly)
                                   : (target.setFileName(out), target.open(QIODevice::WriteOnly));
    if (!opened || target.write(bytes) != bytes.size() || !target.flush()) {
        PrintError("Cannot write file: " + out + " " + target.errorString());
        return false;
    }
    return true;
}

bool Convert(const Request& request, const QString& in, const QString& out, ErrorList& errors)
{
    switch (request.kind) {
    case Kind::Panel:
        return ConvertXml<ConfigUIPnlFileIO>(
            in, out, request.decode, errors, &SimUIPnlHelper::DeleteData);
    case Kind::Io:
        return ConvertXml<ConfigIOFileIO, SIM_HW_STRUCT>(
            in, out, request.decode, errors, &ConfigIOFileIO::DeleteData);
    case Kind::Launch:
        return ConvertLaunch(in, out, request.decode);
    case Kind::DataBase:
        return ConvertDataBase(in, out, request.decode);
    case Kind::Unknown:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The readers need no screen: their errors go to the error list and their boxes to the
    // standard error stream.
    QCoreApplication app(argc, argv);
    SetCriticalBoxHandler([](const QString&, const QString& text) { PrintError(text); });

    const QStringList args = app.arguments().mid(1);
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Request request;
    const QString wrong = ParseArguments(args, request);
    if (!wrong.isEmpty()) {
        PrintError(wrong);
        std::fputs(kUsage, stderr);
        return 2;
    }

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        PrintError("cannot create a scratch folder: " + scratch.errorString());
        return 1;
    }
    const QString in = StagedInput(request.in, scratch);
    if (in.isEmpty())
        return 1;
    const bool stageOut = NeedsStagedOutput(request.out);
    const QString out = stageOut ? scratch.filePath("output") : request.out;

    ErrorList errors;
    bool ok = Convert(request, in, out, errors);
    for (const QString& line : errors.NumberedLines())
        PrintError(line);
    if (ok && stageOut)
        ok = CopyStagedOutput(out, request.out);
    return ok ? 0 : 1;
}
