#include "dxf/DxfFileRead.h"

#include "dxf/DxfCreationClass.h"
#include "dxf/DxfInputCheck.h"

#include <clocale>
#include <cstdio>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <locale>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

template <typename Shape> void DeleteBackToFront(QVector<Shape*>& shapes)
{
    for (int i = shapes.size() - 1; i >= 0; --i) {
        delete shapes[i];
    }
    shapes.clear();
}

template <typename Shape> void MoveInto(QVector<Shape*>& to, QVector<Shape*>& from)
{
    to += from;
    from.clear();
}

// The parser reads numbers through the C++ global locale, which it sets to "C" for a read of a
// file by name; that also resets the C library's locale. Reads are serialised, and the locales
// that the process had before are put back.
std::mutex& ParserLocaleMutex()
{
    static std::mutex mutex;
    return mutex;
}

class ParserLocale
{
public:
    ParserLocale()
        : m_cBefore(CurrentCLocale())
        , m_before(std::locale::global(std::locale("C")))
    {
    }
    ~ParserLocale()
    {
        std::locale::global(m_before);
        if (!m_cBefore.empty()) {
            std::setlocale(LC_ALL, m_cBefore.c_str());
        }
    }
    ParserLocale(const ParserLocale&) = delete;
    ParserLocale& operator=(const ParserLocale&) = delete;

private:
    static std::string CurrentCLocale()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        return current ? current : "";
    }

    std::string m_cBefore; // taken first: setting the global locale resets the C library's
    std::locale m_before;
};

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

// One read of the file, group pair by group pair as the parser's read of a file by name does;
// every group passes the count check before the parser acts on it. False when the file cannot
// be opened or the parser gave up; `refused` says why the check stopped the read.
bool ReadWithParser(
    const std::string& path, long long fileSize, DxfCreationClass& adapter, QString& refused)
{
    std::lock_guard<std::mutex> lock(ParserLocaleMutex());
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rt"));
    if (!file) {
        return false;
    }
    DxfInputCheck check(fileSize);
    adapter.SetInputCheck(&check);
    bool ok = false;
    try {
        const ParserLocale locale;
        DL_Dxf dxf;
        // The reader's constructor leaves the state that a read starts from unset; a read of an
        // empty stream sets it and reads nothing.
        std::istringstream nothing;
        DL_CreationAdapter none;
        dxf.in(nothing, &none);
        while (dxf.readDxfGroups(file.get(), &adapter)) { }
        ok = true;
    } catch (const DxfInputCheck::Refused& refusal) {
        refused = refusal.why;
    } catch (...) {
        ok = false; // a parser exception is a failed read, never a crash of the caller
    }
    adapter.SetInputCheck(nullptr);
    return ok;
}

// The parser never returns from a folder, so only regular files reach it; -1 for anything else.
long long RegularFileSize(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return (long long)info.st_size;
}

} // namespace

DxfFileRead::~DxfFileRead()
{
    DeleteBackToFront(points);
    DeleteBackToFront(lines);
    DeleteBackToFront(polylines);
    DeleteBackToFront(polygons);
    DeleteBackToFront(arcs);
    DeleteBackToFront(circles);
    DeleteBackToFront(ellipses);
    DeleteBackToFront(splines);
    DeleteBackToFront(hatches);
    DeleteBackToFront(texts);
}

void DxfFileRead::TakeShapesOf(DxfFileRead& other)
{
    MoveInto(points, other.points);
    MoveInto(lines, other.lines);
    MoveInto(polylines, other.polylines);
    MoveInto(polygons, other.polygons);
    MoveInto(arcs, other.arcs);
    MoveInto(circles, other.circles);
    MoveInto(ellipses, other.ellipses);
    MoveInto(splines, other.splines);
    MoveInto(hatches, other.hatches);
    MoveInto(texts, other.texts);
}

void DxfFileRead::Import(const QString& file, float scale, float pivotX, float pivotY,
    float angleDeg, float offsetX, float offsetY)
{
    if (file.trimmed().isEmpty()) {
        return;
    }
    const QByteArray latin1 = file.toLatin1();
    const std::string path(latin1.constData(), size_t(latin1.size()));
    const long long size = RegularFileSize(path);
    if (size < 0) {
        m_importError = QStringLiteral("Not a readable file: ") + file;
        return;
    }
    // The read fills a staging reader, so a refused file leaves this one as it was.
    DxfFileRead staging;
    DxfCreationClass adapter(&staging, scale, pivotX, pivotY, angleDeg, offsetX, offsetY);
    QString refused;
    if (!ReadWithParser(path, size, adapter, refused)) {
        m_importError = refused.isEmpty() ? QStringLiteral("Cannot read DXF file: ") + file
                                          : refused + QStringLiteral(": ") + file;
        return;
    }
    if (!adapter.SawCompleteDrawing()) {
        m_importError = QStringLiteral("Not a complete DXF drawing: ") + file;
        return;
    }
    TakeShapesOf(staging);
    Process();
    imported = true;
    m_importError.clear();
}
