/*
 * Pins down the edge cases of the free geometry functions for rectangles, line intersections,
 * flips, rotations and bisectors. Each row of kCases pairs a name with a lambda, and the one
 * parameterised test runs the lambda of its row. Most helpers return their result through a
 * reference argument, so several rows fill that argument beforehand or reuse it to see what a call
 * leaves in it. Coordinates are screen coordinates with y growing downwards, which decides the
 * sign of the rotations.
 */
#include "app/views/shared/GeometryHelpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// One edge case of the helpers per row: the call, and what it must give.
struct GeometryCase
{
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* name;
    std::function<void()> check;
};

// Compares within 1e-4, which leaves room for rounding such as that of the sine and cosine in a
// rotation.
void ExpectPoint(const QPointF& p, double x, double y)
{
    EXPECT_NEAR(p.x(), x, 1e-4);
    EXPECT_NEAR(p.y(), y, 1e-4);
}

void ExpectRect(const QRectF& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x(), x, 1e-4);
    EXPECT_NEAR(r.y(), y, 1e-4);
    EXPECT_NEAR(r.width(), w, 1e-4);
    EXPECT_NEAR(r.height(), h, 1e-4);
}

class GeometryHelpers : public testing::TestWithParam<GeometryCase>
{
};

TEST_P(GeometryHelpers, edgeCase)
{
    GetParam().check();
}

const GeometryCase kCases[] = {
    { "pointOnTheBorderIsNotInside",
        [] {
            // Points on the left, right and bottom edges count as outside, so the comparisons
            // there are strict.
            const QRectF r(0, 0, 10, 5);
            EXPECT_FALSE(IsPointInRect(r, QPointF(0, 2)));
            EXPECT_FALSE(IsPointInRect(r, QPointF(10, 2)));
            EXPECT_FALSE(IsPointInRect(r, QPointF(3, 5)));
            EXPECT_TRUE(IsPointInRect(r, QPointF(3, 2)));
        } },
    { "crossingSegmentsMeetOnTheSegment",
        [] {
            QPointF p;
            // The last argument asks that the meeting point lie on the first segment. Here y = x
            // and y = 4 - x meet at x = 2, halfway along it.
            EXPECT_TRUE(LinesIntersectPoint(
                QPointF(0, 0), QPointF(4, 4), QPointF(0, 4), QPointF(4, 0), p, true));
            ExpectPoint(p, 2, 2);
        } },
    { "parallelLinesDoNotMeet",
        [] {
            // Filled with -1 to show that a call that finds no meeting point leaves the output as
            // it was.
            QPointF p(-1, -1);
            EXPECT_FALSE(LinesIntersectPoint(
                QPointF(0, 0), QPointF(1, 1), QPointF(5, 0), QPointF(6, 1), p, false));
            ExpectPoint(p, -1, -1);
        } },
    { "twoVerticalLinesDoNotMeet",
        [] {
            QPointF p;
            // A vertical line has no finite slope, so two of them need their own parallel check.
            EXPECT_FALSE(LinesIntersectPoint(
                QPointF(1, 0), QPointF(1, 5), QPointF(3, 0), QPointF(3, 5), p, false));
        } },
    { "verticalLineMeetsASlope",
        [] {
            QPointF p;
            EXPECT_TRUE(LinesIntersectPoint(
                QPointF(2, -9), QPointF(2, 9), QPointF(0, 1), QPointF(1, 3), p, false));
            // The second line is y = 1 + 2x; at the vertical line's x = 2 that gives 5.
            ExpectPoint(p, 2, 5);
        } },
    { "meetingBeyondSegmentAIsOffTheSegment",
        [] {
            QPointF p;
            // y = x and y = 8 - x meet at (4, 4), past the first segment's end at (1, 1). The
            // result is false, yet the point is still written; without the segment test the same
            // call succeeds.
            EXPECT_FALSE(LinesIntersectPoint(
                QPointF(0, 0), QPointF(1, 1), QPointF(0, 8), QPointF(8, 0), p, true));
            ExpectPoint(p, 4, 4);
            EXPECT_TRUE(LinesIntersectPoint(
                QPointF(0, 0), QPointF(1, 1), QPointF(0, 8), QPointF(8, 0), p, false));
        } },
    { "centroidIsWhereTwoMediansMeet",
        [] {
            QPointF p;
            EXPECT_TRUE(Centroid(QPointF(0, 0), QPointF(6, 0), QPointF(0, 6), p));
            // The centroid is the mean of the corners: (0 + 6 + 0) / 3 = 2 on both axes.
            ExpectPoint(p, 2, 2);
        } },
    { "boundingRectOfPointsAndOfNone",
        [] {
            QRectF r;
            GetBoundingRect({ QPointF(1, 5), QPointF(-2, 3), QPointF(4, 4) }, r);
            ExpectRect(r, -2, 3, 6, 2);
            // An empty list gives an inverted rectangle: its right and bottom edges, both -999999,
            // lie before its left and top ones. The width is -1999998, so a negative size marks
            // the empty case.
            GetBoundingRect({}, r);
            ExpectRect(r, 999999, 9999999, -999999.0 - 999999.0, -999999.0 - 9999999.0);
            QPointF centre;
            MidPoint({ QPointF(0, 0), QPointF(4, 2) }, centre);
            ExpectPoint(centre, 2, 1);
        } },
    { "flipXMirrorsAboutTheCentresX",
        [] {
            // The points are changed in place, so each flip starts from the result before it. A
            // mirrored coordinate is twice the centre minus the old one: x 2 x 3 - 1 = 5, then y 2
            // x 3 - 2 = 4. With both flags off nothing moves.
            QList<QPointF> points { QPointF(1, 2) };
            FlipPoints(points, QPointF(3, 3), true, false);
            ExpectPoint(points[0], 5, 2);
            FlipPoints(points, QPointF(3, 3), false, true);
            ExpectPoint(points[0], 5, 4);
            FlipPoints(points, QPointF(3, 3), true, true);
            ExpectPoint(points[0], 1, 2);
            FlipPoints(points, QPointF(3, 3), false, false);
            ExpectPoint(points[0], 1, 2);
        } },
    { "rotationIsCounterClockwiseOnScreen",
        [] {
            QList<QPointF> points { QPointF(1, 0), QPointF(0, 0) };
            RotatePoints(points, QPointF(0, 0), 90);
            // (1, 0) goes to (0, -1), which is upwards on screen because y grows downwards.
            ExpectPoint(points[0], 0, -1);
            ExpectPoint(points[1], 0, 0);
        } },
    { "rectanglesTurnAndFlipAsTheirCorners",
        [] {
            QRectF r(0, 0, 4, 2);
            // A quarter turn maps (x, y) to (y, -x), so the corner (4, 2) lands on (2, -4). The
            // box around the turned corners starts at y = -4 and has its width and height swapped.
            RotateRect(QPointF(0, 0), r, 90);
            ExpectRect(r, 0, -4, 2, 4);
            QRectF f(1, 1, 2, 2);
            FlipRect(f, QPointF(0, 0), true, false);
            // The x range 1 to 3 becomes -3 to -1; the rectangle is given from its new left edge,
            // so the width stays positive.
            ExpectRect(f, -3, 1, 2, 2);
        } },
    { "bisectorOfAHorizontalSegmentIsVertical",
        [] {
            EQ_LINE line;
            // The bisector stands upright here and has no slope, so it is described by the flag
            // and the midpoint (1, 0) instead of slope and intercept.
            PerpendicularBisector(QPointF(0, 0), QPointF(2, 0), line);
            EXPECT_TRUE(line.vertical);
            EXPECT_FLOAT_EQ(line.x, 1);
            EXPECT_FLOAT_EQ(line.y, 0);
        } },
    { "bisectorOfAVerticalSegmentIsHorizontal",
        [] {
            EQ_LINE line;
            PerpendicularBisector(QPointF(0, 0), QPointF(0, 2), line);
            EXPECT_FALSE(line.vertical);
            EXPECT_FLOAT_EQ(line.slope, 0);
            EXPECT_FLOAT_EQ(line.intercept, 1);
        } },
    { "bisectorsMeetAtTheCircumcentre",
        [] {
            EQ_LINE a, b;
            // The segment has midpoint (2, 1) and slope 1/2, so its bisector is y = -2x + 5. The
            // other bisector is x = 1, which gives y = 3; (1, 3) is equally far from the three
            // corners.
            PerpendicularBisector(QPointF(0, 0), QPointF(4, 2), a);
            PerpendicularBisector(QPointF(0, 0), QPointF(2, 0), b);
            EXPECT_FALSE(a.vertical);
            EXPECT_FLOAT_EQ(a.slope, -2);
            QPointF p;
            EXPECT_TRUE(LinesIntersectPoint(a, b, p));
            ExpectPoint(p, 1, 3);
            EXPECT_FALSE(LinesIntersectPoint(b, b, p)) << "both vertical";
            EXPECT_FALSE(LinesIntersectPoint(a, a, p)) << "parallel";
        } },
    { "fourCornersMakeARectangle_otherCountsChangeNothing",
        [] {
            // The sevens show that three points leave the rectangle as it was.
            QRectF r(7, 7, 7, 7);
            ConvertPointsToRect({ QPointF(1, 1), QPointF(5, 1), QPointF(5, 4) }, r);
            ExpectRect(r, 7, 7, 7, 7);
            ConvertPointsToRect({ QPointF(1, 1), QPointF(5, 1), QPointF(5, 4), QPointF(1, 4) }, r);
            ExpectRect(r, 1, 1, 4, 3);
            ConvertPointsToRect(
                QPointF(2e8, 2e8), QPointF(3e8, 2e8), QPointF(3e8, 3e8), QPointF(2e8, 3e8), r);
            EXPECT_FLOAT_EQ(float(r.x()), 1e8f) << "the corner is at most 100000000";
        } },
};

INSTANTIATE_TEST_SUITE_P(Views, GeometryHelpers, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

} // namespace
