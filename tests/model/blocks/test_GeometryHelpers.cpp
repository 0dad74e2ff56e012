/*
 * Checks plane and space geometry on floats, plus a byte copy that can reverse. The angle
 * functions convert with 22/7 in place of pi, so many expected values are slightly off the
 * textbook ones, and the tests pin those exact deviations. Axis directions are expected exactly,
 * which separates them from the general arctangent results. The rotation tests compare against a
 * reference worked out here in double with the same 22/7 factor.
 */
#include "model/blocks/CopyByteArray.h"
#include "model/blocks/GeometryHelpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct AngleCase
{
    float x0, y0, x1, y1;
    float expected;
    float tolerance; // 0: exact
};

void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << "," << c.y1 << ")";
}

class DirectionAngles : public testing::TestWithParam<AngleCase>
{
};

TEST_P(DirectionAngles, takePiAsTwentyTwoSevenths)
{
    const AngleCase& c = GetParam();
    const float got = AngleFromXAxis(c.x0, c.y0, c.x1, c.y1);
    if (c.tolerance == 0)
        EXPECT_EQ(got, c.expected);
    else
        EXPECT_NEAR(got, c.expected, c.tolerance);
}

// The diagonal gives 44.9819 because 0.785398 * 180 / (22/7) falls short of 45. A step of 5e-9
// along x counts as none: the result is exactly 90, where the scaled arctangent would give about
// 89.96. Two equal points give 0.
INSTANTIATE_TEST_SUITE_P(Points, DirectionAngles,
    testing::Values(AngleCase { 0, 0, 1, 1, 44.9819f, 1e-3f }, AngleCase { 0, 0, -1, 0, 180, 0 },
        AngleCase { 0, 0, 0, -1, 270, 0 }, AngleCase { 0, 0, 0, 0, 0, 0 },
        AngleCase { 0, 0, 1, -1, 315.018f, 1e-3f }, AngleCase { 0, 0, 5e-9f, 2, 90, 0 },
        AngleCase { 0, 0, -5e-9f, -2, 270, 0 }));

TEST(GeometryAngles, betweenTwoPointsIsNotWrapped)
{
    // The result is the direction of the second point minus that of the first. Swapping the points
    // gives 0 - 90 = -90, which is not turned into 270.
    EXPECT_EQ(AngleBetweenTwoPoints(0, 0, 1, 0, 0, 1), 90.0f);
    EXPECT_EQ(AngleBetweenTwoPoints(0, 0, 0, 1, 1, 0), -90.0f);
    // Here the reference angle of 30 degrees is taken from the direction 90 of the point (0, 1).
    EXPECT_EQ(AngleFromRefPoint(0, 0, 30, 0, 1), 60.0f);
}

TEST(GeometryAngles, spatialAnglePerCoordinatePlane)
{
    const XYZP p0 { 0, 0, 0 };
    const XYZP p1 { 1, 0, 0 };
    const XYZP p2 { 0, 1, 0 };
    XYZP out {};
    // Each output component is the angle seen in the plane perpendicular to that axis, again
    // second point minus first.
    AngleBetweenTwoPoints(&p0, &p1, &p2, &out);
    EXPECT_EQ(out.x, 0.0f); // y-z plane: no step toward p1, 0 degrees toward p2
    EXPECT_EQ(out.y, -90.0f); // z-x plane: 90 toward p1, no step toward p2
    EXPECT_EQ(out.z, 90.0f); // x-y plane: 0 toward p1, 90 toward p2
}

TEST(GeometryPolar, rectToPolarOnTheAxesAndWrapped)
{
    // Starting at -1 shows that both outputs are really written, since a radius is never negative.
    float radius = -1, angle = -1;
    CalRectToPolar(0, 0, radius, angle, 0);
    EXPECT_EQ(radius, 0.0f);
    // The origin answers -11/7, a quarter turn back, and not 0. With the last argument at 1 a full
    // turn of 44/7 is added to a negative angle, giving 33/7, about 4.7142857.
    EXPECT_EQ(angle, -1.5714285f);
    CalRectToPolar(0, 0, radius, angle, 1);
    EXPECT_NEAR(angle, 4.7142859f, 1e-6f);
    CalRectToPolar(1, -1, radius, angle, 1);
    EXPECT_NEAR(angle, 5.5003f, 1e-4f);
    EXPECT_NEAR(radius, std::sqrt(2.0f), 1e-6f);
    float x = 0, y = 0;
    CalPolarToRect(2, 0, x, y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(GeometryRotation, singleAngleUsesTwentyTwoSevenths)
{
    XYZP p { 0, 1, 0 };
    const XYZP rotation { 90, 0, 0 };
    const XYZP origin { 0, 0, 0 };
    Helper_ApplyRotation(&p, &rotation, &origin);
    EXPECT_NEAR(p.x, 0.0f, 1e-7f);
    // 90 degrees becomes 11/7 radians, slightly more than a true quarter turn, so the cosine is
    // about -0.000632 instead of 0.
    EXPECT_NEAR(p.y, -0.000632f, 1e-6f);
    EXPECT_NEAR(p.z, 0.9999998f, 1e-6f);
    XYZP q { 1, 2, 3 };
    // Angles this close to zero must leave the coordinates exactly as they were.
    const XYZP tiny { 5e-9f, -5e-9f, 0 };
    Helper_ApplyRotation(&q, &tiny, &origin);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 2.0f);
    EXPECT_EQ(q.z, 3.0f);
}

// Rotations about X, then Y, then Z compose as the product Rz * Ry * Rx.
TEST(GeometryRotation, twoAndThreeAnglesCompose)
{
    const XYZP origin { 1, -2, 0.5f };
    const XYZP rotations[] = { { 30, 45, 0 }, { 0, 20, 70 }, { 10, 0, -35 }, { 25, -40, 60 } };
    for (const XYZP& r : rotations) {
        XYZP p { 2, 3, -1 };
        Helper_ApplyRotation(&p, &r, &origin);
        double v[3] = { 2 - origin.x, 3 - origin.y, -1 - origin.z };
        // Must use 22/7 like the tested function; with the true pi the reference would differ by
        // more than the tolerance.
        const double toRad = (22.0 / 7.0) / 180.0;
        // Turns axis a toward axis b. Both new coordinates are computed before either is stored,
        // because each needs the two old values.
        auto turn = [&](int a, int b, double degrees) {
            const double c = std::cos(degrees * toRad), s = std::sin(degrees * toRad);
            const double va = v[a] * c - v[b] * s, vb = v[a] * s + v[b] * c;
            v[a] = va;
            v[b] = vb;
        };
        // The index pairs run y to z, z to x, x to y, which keeps the three turns in the same
        // sense. Rotations do not commute, so the order of the calls matters.
        turn(1, 2, r.x);
        turn(2, 0, r.y);
        turn(0, 1, r.z);
        EXPECT_NEAR(p.x, v[0] + origin.x, 1e-5);
        EXPECT_NEAR(p.y, v[1] + origin.y, 1e-5);
        EXPECT_NEAR(p.z, v[2] + origin.z, 1e-5);
        // A rotation keeps the distance from the origin.
        EXPECT_NEAR(GetDistance(&p, &origin), std::sqrt(1.0 + 25.0 + 2.25), 1e-5);
    }
}

TEST(GeometryPoints, distancesOffsetScaleAndLine)
{
    const XYZP p { 0, 0, 0 };
    const XYZP a { 3, 4, 0 };
    const XYZP b { 0, 0, 2 };
    EXPECT_EQ(GetMinimumDistance(&p, &a, &b), 2.0f);
    EXPECT_EQ(GetMaximumDistance(&p, &a, &b), 5.0f);
    XYZP out {};
    // The distance is measured from the first point: (3, 4) has length 5, so 10 units along it is
    // (6, 8).
    GetPointOnLine(&p, &a, 10, &out);
    EXPECT_FLOAT_EQ(out.x, 6.0f);
    EXPECT_FLOAT_EQ(out.y, 8.0f);
    // Two equal points give no direction, and the result is not finite; callers have to keep the
    // points apart.
    GetPointOnLine(&a, &a, 1, &out);
    EXPECT_FALSE(std::isfinite(out.x));
    XYZP q { 1, 2, 3 };
    // The offset comes first: (1, 2, 3) becomes (2, 3, 4), then scaling gives (4, 1.5, -4).
    Helper_ApplyOffset(&q, XYZP { 1, 1, 1 });
    Helper_ApplyScale(&q, XYZP { 2, 0.5f, -1 });
    EXPECT_EQ(q.x, 4.0f);
    EXPECT_EQ(q.y, 1.5f);
    EXPECT_EQ(q.z, -4.0f);
}

TEST(CopyByteArray, copiesForwardOrReversed)
{
    const uint8_t source[] = { 1, 2, 3, 4 };
    uint8_t out[4] = {};
    CopyByteArray(out, source, 4, 1, 7, 9);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[3], 1);
    CopyByteArray(out, source, 4, 0, 0, 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);
    // Length 0 leaves the destination alone; a reversed copy would have put 4 in the first place.
    CopyByteArray(out, source, 0, 1, 0, 0);
    EXPECT_EQ(out[0], 1);
}

} // namespace
