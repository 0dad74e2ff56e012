/*
 * Line problems are solved here by turning point pairs into slope and intercept form, with a
 * separate vertical case, and solving the two equations; Centroid rests on the same solver.
 * Rectangles are turned or mirrored through their four corners, whose bounding box becomes the new
 * rectangle. Line equations are held in single precision, while flips, turns and bounding boxes
 * stay in Qt's own precision.
 */
#include "app/views/shared/GeometryHelpers.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

bool NearlyZero(float value)
{
    return std::fabs(value) < 0.0001f;
}

// The line through p1 and p2 as slope and intercept, or vertical.
EQ_LINE LineThrough(const QPointF& p1, const QPointF& p2)
{
    EQ_LINE line;
    line.x = float(p1.x());
    line.y = float(p1.y());
    const float dx = float(p2.x() - p1.x());
    // Leaving here avoids dividing by a horizontal difference near zero; slope and intercept stay
    // 0 and must not be used.
    if (NearlyZero(dx)) {
        line.vertical = true;
        return line;
    }
    line.slope = float(p2.y() - p1.y()) / dx;
    line.intercept = float(p1.y()) - line.slope * float(p1.x());
    return line;
}

QList<QPointF> Corners(const QRectF& r)
{
    // The corners run row by row, not round the rectangle. Both callers only take a bounding box
    // afterwards, for which the order does not matter.
    return { QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y()),
        QPointF(r.x(), r.y() + r.height()), QPointF(r.x() + r.width(), r.y() + r.height()) };
}

QPointF Between(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2;
}

} // namespace

bool IsPointInRect(const QRectF& r, const QPointF& p)
{
    // A rectangle of zero or negative width or height holds no point, since the two tests on that
    // axis cannot both pass.
    return r.x() < p.x() && p.x() < r.x() + r.width() && r.y() < p.y()
        && p.y() < r.y() + r.height();
}

bool LinesIntersectPoint(const EQ_LINE& a, const EQ_LINE& b, QPointF& out)
{
    if (a.vertical && b.vertical)
        return false;
    float x, y;
    if (a.vertical) {
        x = a.x;
        y = x * b.slope + b.intercept;
    } else if (b.vertical) {
        x = b.x;
        y = x * a.slope + a.intercept;
    } else {
        if (NearlyZero(a.slope - b.slope))
            return false;
        // Setting both equations equal gives x. For y = 2x + 1 and y = -x + 4, x = (4 - 1) / (2 +
        // 1) = 1 and y = 3.
        x = (b.intercept - a.intercept) / (a.slope - b.slope);
        y = a.slope * x + a.intercept;
    }
    out = QPointF(x, y);
    return true;
}

bool LinesIntersectPoint(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2,
    QPointF& out, bool onSegment)
{
    if (!LinesIntersectPoint(LineThrough(a1, a2), LineThrough(b1, b2), out))
        return false;
    if (!onSegment)
        return true;
    // Here `out` is already written, even if the result is false. A meeting point exactly on a1 or
    // a2 is refused, because its distance to the other end equals the length.
    const qreal length = QLineF(a1, a2).length();
    return QLineF(out, a1).length() < length && QLineF(out, a2).length() < length;
}

bool Centroid(const QPointF& a, const QPointF& b, const QPointF& c, QPointF& out)
{
    // The medians run from c to the middle of ab and from a to the middle of bc. For (0,0), (6,0),
    // (0,6) they are y = -2x + 6 and y = x, which meet at (2,2).
    return LinesIntersectPoint(Between(a, b), c, Between(b, c), a, out, true);
}

void GetBoundingRect(const QList<QPointF>& points, QRectF& r)
{
    qreal minX = 999999, minY = 9999999, maxX = -999999, maxY = -999999;
    for (const QPointF& p : points) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    r = QRectF(minX, minY, maxX - minX, maxY - minY);
}

void MidPoint(const QList<QPointF>& points, QPointF& out)
{
    QRectF bounds;
    GetBoundingRect(points, bounds);
    // This is the middle of the extent, not the average of the points: x values 0, 1 and 10 give
    // 5.
    out = bounds.center();
}

void FlipPoints(QList<QPointF>& points, const QPointF& centre, bool flipX, bool flipY)
{
    for (QPointF& p : points) {
        const QPointF s(flipX ? centre.x() : p.x(), flipY ? centre.y() : p.y());
        // On a flipped axis the point lands as far beyond the centre as it was before it: centre 5
        // and point 2 give 8. On the other axis s equals p, so 2p - p leaves it unchanged.
        p = 2 * s - p;
    }
}

void RotatePoints(QList<QPointF>& points, const QPointF& centre, float degrees)
{
    for (QPointF& p : points) {
        QLineF line(centre, p);
        // setAngle keeps the line's start and length and moves its end, so p circles the centre.
        line.setAngle(line.angle() + double(degrees));
        p = line.p2();
    }
}

void RotateRect(const QPointF& centre, QRectF& r, float degrees)
{
    QList<QPointF> corners = Corners(r);
    RotatePoints(corners, centre, degrees);
    // The result stays parallel to the axes, so it can grow: 10 x 2 turned by 45 degrees becomes
    // about 8.49 x 8.49. Turning it back does not restore the original.
    GetBoundingRect(corners, r);
}

void FlipRect(QRectF& r, const QPointF& centre, bool flipX, bool flipY)
{
    QList<QPointF> corners = Corners(r);
    FlipPoints(corners, centre, flipX, flipY);
    GetBoundingRect(corners, r);
}

void PerpendicularBisector(const QPointF& p1, const QPointF& p2, EQ_LINE& out)
{
    const QPointF middle = Between(p1, p2);
    out.x = float(middle.x());
    out.y = float(middle.y());
    const float dx = float(p2.x() - p1.x());
    // A vertical segment has a horizontal bisector, y = the midpoint's y.
    if (NearlyZero(dx)) {
        out.slope = 0;
        out.intercept = out.y;
        out.vertical = false;
        return;
    }
    const float m = float(p2.y() - p1.y()) / dx;
    // A level segment has a vertical bisector; slope and intercept keep whatever the caller's
    // `out` held.
    if (NearlyZero(m)) {
        out.vertical = true;
        return;
    }
    // Perpendicular slopes multiply to -1. For (0,0) and (4,2) the middle is (2,1) and m = 0.5, so
    // the slope is -2 and the intercept 1 + 2 x 2 = 5.
    out.slope = -1 / m;
    out.intercept = out.y - out.x * out.slope;
    out.vertical = false;
}

void ConvertPointsToRect(const QList<QPointF>& points, QRectF& r)
{
    if (points.size() == 4)
        ConvertPointsToRect(points[0], points[1], points[2], points[3], r);
}

void ConvertPointsToRect(
    const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, QRectF& r)
{
    const float x
        = std::min({ float(p0.x()), float(p1.x()), float(p2.x()), float(p3.x()), 100000000.0f });
    const float y
        = std::min({ float(p0.y()), float(p1.y()), float(p2.y()), float(p3.y()), 100000000.0f });
    // Taking the larger of two neighbouring edges lets the list start with a horizontal or a
    // vertical edge: (0,0), (0,3), (8,3), (8,0) gives width max(0, 8) = 8 and height max(3, 0) =
    // 3.
    const float width
        = std::max(std::fabs(float(p0.x() - p1.x())), std::fabs(float(p1.x() - p2.x())));
    const float height
        = std::max(std::fabs(float(p0.y() - p1.y())), std::fabs(float(p1.y() - p2.y())));
    r = QRectF(x, y, width, height);
}
