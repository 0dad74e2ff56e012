#include "dxf/DxfFileRead.h"

#include "dxf/DxfCreationClass.h"
#include "dxf/DxfInputCheck.h"

#include <clocale>
#include <dxflib/dl_dxf.h>
#include <mutex>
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

// dxflib switches the process-wide locale to "C" for the read and back to the C++ global locale
// afterwards, which also resets the C library's locale. Reads are serialised, and the locale that
// the process had before is put back.
std::mutex& ParserLocaleMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool ReadWithParser(const std::string& path, DxfCreationClass& adapter)
{
    std::lock_guard<std::mutex> lock(ParserLocaleMutex());
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string before = current ? current : "";
    bool ok = false;
    try {
        DL_Dxf dxf;
        ok = dxf.in(path, &adapter);
    } catch (...) {
        ok = false; // a parser exception is a failed read, never a crash of the caller
    }
    if (!before.empty()) {
        std::setlocale(LC_ALL, before.c_str());
    }
    return ok;
}

// The parser never returns from a folder, so only regular files reach it.
bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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
    if (!IsRegularFile(path)) {
        m_importError = QStringLiteral("Not a readable file: ") + file;
        return;
    }
    const QString unsafe = DxfInputCheck::CheckCounts(path);
    if (!unsafe.isEmpty()) {
        m_importError = unsafe + QStringLiteral(": ") + file;
        return;
    }
    // The read fills a staging reader, so a refused file leaves this one as it was.
    DxfFileRead staging;
    DxfCreationClass adapter(&staging, scale, pivotX, pivotY, angleDeg, offsetX, offsetY);
    if (!ReadWithParser(path, adapter)) {
        m_importError = QStringLiteral("Cannot read DXF file: ") + file;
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
