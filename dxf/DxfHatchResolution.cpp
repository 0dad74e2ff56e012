// Hatch resolution: each hatch boundary is matched against the shapes already read, by counting
// close point pairs, and becomes a fill. No spatial index: drawings are small, and the cost is
// quadratic in the points per shape and linear in the shapes per hatch.

#include "dxf/DxfFileRead.h"

#include <cmath>

namespace {

// Distances are worked in double and compared in single precision.
constexpr float kCloseness = 0.01f;

bool PointsClose(const QPointF& a, const QPointF& b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return float(std::sqrt(dx * dx + dy * dy)) < kCloseness;
}

bool ValuesClose(double a, double b)
{
    return float(std::fabs(a - b)) < kCloseness;
}

// Every close pair counts: one shape point near two boundary points counts twice.
int PairCount(const QVector<QPointF>& shape, const QVector<QPointF>& boundary)
{
    int count = 0;
    for (const QPointF& a : shape) {
        for (const QPointF& b : boundary) {
            count += PointsClose(a, b) ? 1 : 0;
        }
    }
    return count;
}

int PairCount(const QVector<double>& shape, const QVector<double>& boundary)
{
    int count = 0;
    for (double a : shape) {
        for (double b : boundary) {
            count += ValuesClose(a, b) ? 1 : 0;
        }
    }
    return count;
}

QVector<QPointF> Corners(const DxfCircle& circle)
{
    const double x = circle.x, y = circle.y, w = circle.width, h = circle.height;
    return { QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h) };
}

DxfPolygon* NewPolygon(const QPen& pen, const QBrush& brush, const QVector<QPointF>& points)
{
    auto* polygon = new DxfPolygon;
    polygon->pen = pen;
    polygon->brush = brush;
    polygon->points = points;
    return polygon;
}

// The last polyline that the boundary runs along becomes a filled polygon in its own pen.
bool ConvertPolylineUnder(const DxfHatch& hatch, DxfFileRead& drawing)
{
    const int half = hatch.boundaryPoints.size() / 2;
    for (int i = drawing.polylines.size() - 1; i >= 0; --i) {
        DxfPolyLine* polyline = drawing.polylines[i];
        if (PairCount(polyline->points, hatch.boundaryPoints) > half) {
            drawing.polygons.append(NewPolygon(polyline->pen, hatch.brush, polyline->points));
            drawing.polylines.remove(i);
            delete polyline;
            return true;
        }
    }
    return false;
}

void ResolveLineHatch(const DxfHatch& hatch, DxfFileRead& drawing)
{
    drawing.polygons.append(
        NewPolygon(QPen(hatch.brush.color()), hatch.brush, hatch.boundaryPoints));
    if (ConvertPolylineUnder(hatch, drawing)) {
        return;
    }
    const int n = hatch.boundaryPoints.size();
    for (DxfPolygon* polygon : drawing.polygons) {
        if (PairCount(polygon->points, hatch.boundaryPoints) == n) {
            polygon->brush = hatch.brush;
            return;
        }
    }
}

void ResolveArcHatch(const DxfHatch& hatch, DxfFileRead& drawing)
{
    const int n = hatch.boundaryPoints.size();
    for (DxfCircle* circle : drawing.circles) {
        if (PairCount(Corners(*circle), hatch.boundaryPoints) == n) {
            circle->brush = hatch.brush;
            return;
        }
    }
}

void ResolveEllipseHatch(const DxfHatch& hatch, DxfFileRead& drawing)
{
    for (DxfEllipse* ellipse : drawing.ellipses) {
        if (PairCount(ellipse->parameters, hatch.boundaryParameters) > 4) {
            ellipse->brush = hatch.brush;
            return;
        }
    }
}

void ResolveSplineHatch(const DxfHatch& hatch, DxfFileRead& drawing)
{
    const int half = hatch.boundaryPoints.size() / 2;
    for (DxfSpline* spline : drawing.splines) {
        if (PairCount(spline->controlPoints, hatch.boundaryPoints) > half) {
            spline->brush = hatch.brush;
            return;
        }
    }
}

} // namespace

void DxfFileRead::Process()
{
    const QVector<DxfHatch*> snapshot = hatches;
    for (DxfHatch* hatch : snapshot) {
        switch (hatch->kind) {
        case DxfHatchLineEdge:
            ResolveLineHatch(*hatch, *this);
            break;
        case DxfHatchArcEdge:
            ResolveArcHatch(*hatch, *this);
            break;
        case DxfHatchEllipseEdge:
            ResolveEllipseHatch(*hatch, *this);
            break;
        case DxfHatchSplineEdge:
            ResolveSplineHatch(*hatch, *this);
            break;
        default:
            break; // no defined edge, or an edge type the format does not know
        }
        delete hatch;
    }
    hatches.clear();
}
