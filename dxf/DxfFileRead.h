#pragma once
// One DXF drawing read into ten lists of placed, coloured shapes.
//
// Use: construct, Import(file, placement), then check `imported` and read the lists (the 2-D
// scene writes the view copies). For tile colours build SC2DTILE_BKCOLOR records and call
// UpdateTileBkColor after a successful import. The reader owns every shape in its lists and
// frees them when destroyed; callers never delete shapes themselves.
//
// Threads: one reader is used by one thread at a time. Imports on different threads (and
// readers) do not disturb each other: the parser's process-wide locale switch is serialised
// and the caller's locale is restored after each read.

#include "dxf/DxfShapes.h"
#include "dxf/Scene2DTile.h"

#include <QString>
#include <QVector>

class DxfFileRead
{
public:
    DxfFileRead() = default;
    virtual ~DxfFileRead();
    DxfFileRead(const DxfFileRead&) = delete;
    DxfFileRead& operator=(const DxfFileRead&) = delete;

    // Reads `file` (its name as Latin-1 bytes) and appends its shapes, placed by: scale, then
    // rotation by angleDeg about the pivot (given in scaled units), then the offset. Hatches are
    // resolved into fills. A blank name changes nothing. A path that is not a regular file, a
    // file the parser cannot open, or one that is not a complete DXF drawing (no SECTION, no
    // EOF marker) leaves the lists and `imported` as they were; ImportError() says why.
    void Import(const QString& file, float scale, float pivotX, float pivotY, float angleDeg,
        float offsetX, float offsetY);

    // Turns every hatch into a fill (a new polygon, or the brush of the shape under it) and
    // empties the hatch list. Import runs it after each successful read.
    void Process();

    // Writes, for every tile covered by at least 4 of its 9 sample points, the fill colour of the
    // last covering filled shape (polygons, then circles, ellipses, splines).
    void UpdateTileBkColor(QVector<SC2DTILE_BKCOLOR*>& tiles);

    // Why the last Import did not import; empty after a successful one.
    QString ImportError() const { return m_importError; }

    QVector<DxfPoint*> points;
    QVector<DxfLine*> lines;
    QVector<DxfPolyLine*> polylines; // those not turned into fills
    QVector<DxfPolygon*> polygons; // made by hatch resolution
    QVector<DxfArc*> arcs;
    QVector<DxfCircle*> circles;
    QVector<DxfEllipse*> ellipses;
    QVector<DxfSpline*> splines;
    QVector<DxfHatch*> hatches; // only while a read is in progress
    QVector<DxfText*> texts;
    bool imported = false;

private:
    void TakeShapesOf(DxfFileRead& other);

    QString m_importError;
};
