/*
 * Checks that points are scaled, turned about a pivot and then shifted, in that order. The first
 * tests call the adapter's Txf with hand-computed results; the parameterised one imports a whole
 * drawing and compares its stored shapes with a separate transform built by Reference.
 */
#include "DxfTestSupport.h"
#include "dxf/DxfCreationClass.h"

#include <QTransform>
#include <cmath>

namespace {

// Fields stand in the order in which Import takes them; the pivot is given in already scaled
// units.
struct Placement
{
    const char* name;
    float scale, pivotX, pivotY, angleDeg, offsetX, offsetY;
};

// The rotation takes pi as 22/7; the reference builds the same placement from Qt's transform.
QTransform Reference(const Placement& p)
{
    // QTransform applies the step added last first, so this reads bottom up: scale, move the pivot
    // to the origin, turn, move back and add the offset. Scale 2 with offset (10, 5) takes (1, 1)
    // to (2, 2) and then (12, 7).
    QTransform t;
    t.translate(double(p.offsetX) + p.pivotX, double(p.offsetY) + p.pivotY);
    t.rotateRadians(double(p.angleDeg) * (22.0 / 7.0) / 180.0);
    t.translate(-double(p.pivotX), -double(p.pivotY));
    t.scale(p.scale, p.scale);
    return t;
}

void ExpectNear(const QPointF& actual, const QPointF& expected)
{
    // The two routes round differently, so exact equality cannot be expected.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(DxfPlacement, scaleThenOffset_movesPointAsScaledAndShifted)
{
    DxfFileRead owner;
    DxfCreationClass adapter(&owner, 2, 0, 0, 0, 10, 5);
    ExpectNear(adapter.Txf(1, 1), QPointF(12, 7));
}

TEST(DxfPlacement, quarterTurn_usesPiAsTwentyTwoSevenths)
{
    DxfFileRead owner;
    DxfCreationClass adapter(&owner, 1, 0, 0, 90, 0, 0);
    const QPointF p = adapter.Txf(1, 0);
    // 90 * (22 / 7) / 180 is 11 / 7, slightly more than a true quarter turn, so x ends just below
    // zero.
    EXPECT_DOUBLE_EQ(p.x(), std::cos(11.0 / 7.0));
    EXPECT_DOUBLE_EQ(p.y(), std::sin(11.0 / 7.0));
    EXPECT_NEAR(p.x(), -0.000632, 1e-6);
    EXPECT_NE(p.x(), 0.0);
}

TEST(DxfPlacement, halfTurnAboutScaledPivot_mirrorsThroughPivot)
{
    DxfFileRead owner;
    // The pivot is in scaled units: raw (3, 1) scales to (6, 2), two units right of (4, 2).
    DxfCreationClass adapter(&owner, 2, 4, 2, 180, 0, 0);
    // Two units right of the pivot becomes two units left, so the result lies near (2, 2).
    const QPointF p = adapter.Txf(3, 1);
    EXPECT_NEAR(p.x(), 4 + 2 * std::cos(22.0 / 7.0), 1e-12);
    EXPECT_NEAR(p.y(), 2 + 2 * std::sin(22.0 / 7.0), 1e-12);
}

class DxfFilePlacement : public ::testing::TestWithParam<Placement>
{
};

// Every stored point of a whole drawing follows the placement; arcs and texts store y negated,
// radii scale, angles do not turn.
TEST_P(DxfFilePlacement, everyShapeOfDrawing_isPlacedLikeTheReference)
{
    const Placement p = GetParam();
    const QTransform t = Reference(p);
    DxfFileRead r;
    r.Import(
        FixturePath("entities.dxf"), p.scale, p.pivotX, p.pivotY, p.angleDeg, p.offsetX, p.offsetY);
    ASSERT_TRUE(r.imported);
    ExpectNear(QPointF(r.points[0]->x, r.points[0]->y), t.map(QPointF(1, 1)));
    ExpectNear(QPointF(r.lines[1]->x2, r.lines[1]->y2), t.map(QPointF(3, 4)));
    ExpectNear(r.polylines[1]->points[2], t.map(QPointF(6, 7)));
    const QPointF arcCentre = t.map(QPointF(1, 2));
    EXPECT_NEAR(r.arcs[0]->parameters[0], arcCentre.x(), 1e-9);
    // The sign flips after placement, so the pivot and offset act on the unflipped y.
    EXPECT_NEAR(r.arcs[0]->parameters[1], -arcCentre.y(), 1e-9);
    EXPECT_NEAR(r.arcs[0]->parameters[2], 1.5 * p.scale, 1e-9);
    EXPECT_EQ(r.arcs[0]->parameters[3], 30.0);
    EXPECT_EQ(r.arcs[0]->parameters[4], 120.0);
    const QPointF circleCentre = t.map(QPointF(3, -1));
    // The corner is taken from the placed centre, here (3, -1) with radius 2, so the box itself
    // never turns.
    EXPECT_NEAR(r.circles[0]->x, circleCentre.x() - 2.0 * p.scale, 1e-9);
    EXPECT_NEAR(r.circles[0]->y, circleCentre.y() + 2.0 * p.scale, 1e-9);
    EXPECT_NEAR(r.circles[0]->width, 4.0 * p.scale, 1e-9);
    // The axis end is placed as a point, centre (1, 1) plus (2, -1), so the offset moves it as
    // well.
    const QPointF axis = t.map(QPointF(1 + 2, 1 - 1));
    EXPECT_NEAR(r.ellipses[0]->parameters[2], axis.x(), 1e-9);
    EXPECT_NEAR(r.ellipses[0]->parameters[3], -axis.y(), 1e-9);
    ExpectNear(r.splines[0]->controlPoints[1], t.map(QPointF(1, 2)));
    ExpectNear(r.splines[0]->fitPoints[1], t.map(QPointF(2, 1.5)));
    EXPECT_EQ(r.splines[0]->knots.last(), 1.0);
    const QPointF anchor = t.map(QPointF(5, 6));
    EXPECT_FLOAT_EQ(r.texts[0]->x, float(anchor.x()));
    EXPECT_FLOAT_EQ(r.texts[0]->y, -float(anchor.y()));
    EXPECT_EQ(r.texts[0]->height, 2); // not scaled
}

INSTANTIATE_TEST_SUITE_P(Placements, DxfFilePlacement,
    ::testing::Values(Placement { "identity", 1, 0, 0, 0, 0, 0 },
        Placement { "scaledAndShifted", 2, 0, 0, 0, 10, 5 },
        Placement { "quarterTurn", 1, 0, 0, 90, 0, 0 },
        Placement { "turnAboutPivot", 0.5f, 1, -2, 33, 0, 0 },
        Placement { "everything", 3, 2, 1, -135, -7, 4.5f }),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

} // namespace
