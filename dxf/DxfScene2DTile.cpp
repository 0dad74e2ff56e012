// Tile background colours: each tile takes the fill colour of the last filled shape that covers
// at least 4 of its 9 sample points. Shapes are visited polygons, circles, ellipses, splines.

#include "dxf/DxfFileRead.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace {

using Region = std::function<bool(const QPointF&)>;

constexpr int kPointsToCover = 4;

bool Covers(const Region& inside, const SC2DTILE_BKCOLOR& tile)
{
    int count = 0;
    for (int i = 0; i < 9 && count < kPointsToCover; ++i) {
        count += inside(QPointF(tile.x[i], tile.y[i])) ? 1 : 0;
    }
    return count >= kPointsToCover;
}

void Paint(const QBrush& brush, const Region& inside, QVector<SC2DTILE_BKCOLOR*>& tiles)
{
    const int32_t argb = int32_t(brush.color().rgba());
    for (SC2DTILE_BKCOLOR* tile : tiles) {
        if (tile && tile->colour && Covers(inside, *tile)) {
            *tile->colour = argb;
        }
    }
}

bool Unfilled(const QBrush& brush)
{
    return brush.color().alpha() == 0;
}

Region PolygonRegion(const QVector<QPointF>& points)
{
    const QPolygonF polygon(points);
    return [polygon](const QPointF& p) { return polygon.containsPoint(p, Qt::OddEvenFill); };
}

// The stored rectangle has its top edge at y (y up); the disc spans y - height to y.
Region CircleRegion(const DxfCircle& circle)
{
    QPainterPath path;
    path.addEllipse(QRectF(circle.x, circle.y - circle.height, circle.width, circle.height));
    return [path](const QPointF& p) { return path.contains(p); };
}

// The whole ellipse counts (start and end are ignored). Sample points are turned about the
// centre by the axis tilt and tested against the untilted ellipse.
Region EllipseRegion(const DxfEllipse& ellipse)
{
    const QVector<double>& p = ellipse.parameters;
    if (p.size() < 5) {
        return [](const QPointF&) { return false; };
    }
    const QPointF centre(p[0], -p[1]);
    const QPointF axis(p[2], -p[3]);
    const QLineF major(centre, axis);
    const float length = 2.0f * float(major.length());
    const float height = float(p[4]) * length;
    const qreal tilt = major.angle();
    QPainterPath path;
    path.addEllipse(centre, length / 2.0, height / 2.0);
    return [path, centre, tilt](const QPointF& sample) {
        QLineF turned(centre, sample);
        turned.setAngle(turned.angle() + tilt);
        return path.contains(turned.p2());
    };
}

Region SplineRegion(const DxfSpline& spline)
{
    QPainterPath path;
    path.addPolygon(
        QPolygonF(spline.fitPoints.isEmpty() ? spline.controlPoints : spline.fitPoints));
    path.setFillRule(Qt::OddEvenFill);
    return [path](const QPointF& p) { return path.contains(p); };
}

} // namespace

void DxfFileRead::UpdateTileBkColor(QVector<SC2DTILE_BKCOLOR*>& tiles)
{
    for (const DxfPolygon* polygon : polygons) {
        if (!Unfilled(polygon->brush)) {
            Paint(polygon->brush, PolygonRegion(polygon->points), tiles);
        }
    }
    for (const DxfCircle* circle : circles) {
        if (!Unfilled(circle->brush)) {
            Paint(circle->brush, CircleRegion(*circle), tiles);
        }
    }
    for (const DxfEllipse* ellipse : ellipses) {
        if (!Unfilled(ellipse->brush)) {
            Paint(ellipse->brush, EllipseRegion(*ellipse), tiles);
        }
    }
    for (const DxfSpline* spline : splines) {
        if (!Unfilled(spline->brush)) {
            Paint(spline->brush, SplineRegion(*spline), tiles);
        }
    }
}
