#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Plane geometry on Qt's floating-point points and rectangles for the panel views: a point in a
// rectangle, line intersections, centroid, bounding rectangle and centre of a point list,
// flipping and rotating points and rectangles about a centre, perpendicular bisectors and
// rectangles from four corners. A value is nearly zero below 0.0001 in absolute value (single
// precision). Angles are Qt's line angles: degrees, counter-clockwise as seen on screen (y down).
// Pure functions; any thread.

// A line y = slope * x + intercept through the point (x, y), or the vertical line through x.
struct EQ_LINE
{
    float y = 0;
    float x = 0;
    float slope = 0;
    float intercept = 0;
    bool vertical = false; // slope and intercept then mean nothing
};

// Strictly inside: a point on the border is not.
bool IsPointInRect(const QRectF& r, const QPointF& p);

// The meeting point of the line through a1, a2 and the line through b1, b2, written to `out`;
// false for two vertical or two parallel lines. With onSegment, true only when the point lies
// closer than |a1 a2| to both a1 and a2 (segment b is not tested).
bool LinesIntersectPoint(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2,
    QPointF& out, bool onSegment);
// The meeting point of two lines given as equations; false when both are vertical or parallel.
bool LinesIntersectPoint(const EQ_LINE& a, const EQ_LINE& b, QPointF& out);

// Where two medians of the triangle meet.
bool Centroid(const QPointF& a, const QPointF& b, const QPointF& c, QPointF& out);

// The smallest rectangle holding every point. An empty list gives the rectangle at
// (999999, 9999999) of width -999999 - 999999 and height -999999 - 9999999.
void GetBoundingRect(const QList<QPointF>& points, QRectF& r);
// The centre of the bounding rectangle.
void MidPoint(const QList<QPointF>& points, QPointF& out);

// Mirrors every point about x = centre.x (flipX), about y = centre.y (flipY), or through the
// centre (both); no flag leaves the points as they are.
void FlipPoints(QList<QPointF>& points, const QPointF& centre, bool flipX, bool flipY);
// Turns every point about the centre by `degrees`, keeping its distance.
void RotatePoints(QList<QPointF>& points, const QPointF& centre, float degrees);
// The bounding rectangle of the rectangle's four corners turned or mirrored as above.
void RotateRect(const QPointF& centre, QRectF& r, float degrees);
void FlipRect(QRectF& r, const QPointF& centre, bool flipX, bool flipY);

// The perpendicular bisector of p1 p2, through their midpoint.
void PerpendicularBisector(const QPointF& p1, const QPointF& p2, EQ_LINE& out);

// The rectangle of four corners given in order round it (a list of any other length leaves r
// unchanged): its corner at the smallest x and y (but at most 100000000), width and height the
// larger of the first two edges' extents.
void ConvertPointsToRect(const QList<QPointF>& points, QRectF& r);
void ConvertPointsToRect(
    const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, QRectF& r);
