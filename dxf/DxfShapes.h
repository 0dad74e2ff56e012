#pragma once
// The shape records that a DXF import fills. Coordinates are drawing units after placement.
// Arcs, ellipses, elliptic hatch parameters and texts store the placed y negated; the other
// shapes keep it. The "view" members are the 2-D scene's pixel copy: created zero or empty
// here and never read by the import. Records are plain heap objects owned by DxfFileRead.

#include <QBrush>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QVector>
#include <cstdint>

struct DxfPoint
{
    QPen pen;
    double x = 0, y = 0;
    double viewX = 0, viewY = 0;
};

struct DxfLine
{
    QPen pen;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double viewX1 = 0, viewY1 = 0, viewX2 = 0, viewY2 = 0;
};

// LWPOLYLINE and POLYLINE: vertices in order, bulges dropped; open and closed look the same.
struct DxfPolyLine
{
    QPen pen;
    QVector<QPointF> points;
    QVector<QPointF> viewPoints;
};

// A filled area; made only by hatch resolution.
struct DxfPolygon
{
    QPen pen;
    QBrush brush;
    QVector<QPointF> points;
    QVector<QPointF> viewPoints;
};

// parameters: centre x, negated centre y, scaled radius, start and end angle in degrees as in
// the file (the placement rotation is not added).
struct DxfArc
{
    QPen pen;
    QVector<double> parameters;
    QVector<double> viewParameters;
};

// Bounding square in y-up terms: x = centre x - r, y = centre y + r (the top edge), width =
// height = 2r with the radius already scaled. The brush is transparent white until a hatch
// fills the circle.
struct DxfCircle
{
    QPen pen;
    QBrush brush;
    double x = 0, y = 0, width = 0, height = 0;
    double viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
};

// parameters: centre x, negated centre y, axis point x, negated axis point y, axis ratio, start
// and end parameter (radians as in the file). The axis point is the placement of
// (centre x + major x, centre y - major y).
struct DxfEllipse
{
    QPen pen;
    QBrush brush;
    QVector<double> parameters;
    QVector<double> viewParameters;
};

struct DxfSpline
{
    QPen pen;
    QBrush brush;
    QVector<QPointF> fitPoints;
    QVector<QPointF> viewFitPoints;
    QVector<QPointF> controlPoints;
    QVector<QPointF> viewControlPoints;
    QVector<double> knots; // as in the file, not scaled
};

// Hatch edge kinds as the file numbers them; kind stays NoEdge until a defined edge arrives.
enum DxfHatchKind : int32_t {
    DxfHatchNoEdge = -1,
    DxfHatchLineEdge = 1,
    DxfHatchArcEdge = 2,
    DxfHatchEllipseEdge = 3,
    DxfHatchSplineEdge = 4,
};

// Lives only between the read and the end of hatch resolution.
struct DxfHatch
{
    QBrush brush; // solid, entity colour with the hatch alpha
    float originX = 0, originY = 0;
    QVector<QPointF> boundaryPoints; // line, arc and spline edges of all loops, in edge order
    QVector<double> boundaryParameters; // seven per elliptic-arc edge, laid out as DxfEllipse's
    int32_t kind = DxfHatchNoEdge; // edge type of the latest defined edge
    float patternScale = 1;
    QString patternName;
};

// TEXT anchors at its alignment point (at the insertion point when the file has none), MTEXT at
// its insertion point; y negated. height is in drawing units, truncated and not scaled.
struct DxfText
{
    QPen pen;
    float x = 0, y = 0;
    float viewX = 0, viewY = 0;
    int32_t height = 0;
    int32_t viewHeight = 0;
    int32_t flags = 0; // TEXT generation flags (group 71); 0 for MTEXT
    QString text; // MTEXT formatting codes stay in
};
