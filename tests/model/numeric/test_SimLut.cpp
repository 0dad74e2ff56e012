/*
 * Exercises lookups in a table of n-dimensional points whose order forms a path. CalNearest stores
 * the nearest point in the SimLut object; the interpolating lookups start from that state, settle
 * the bracketing points and write the outputs, so the search must run first with the same table
 * and query. Offsets count floats and not points: with two coordinates, point 1 has offset 2. The
 * expected values come from hand calculation, from limits on the output range and from scans for
 * jumps.
 */
#include "model/numeric/SimLut.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

enum class Kind { Linear, Cubic };

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind;
// failure messages then show the word.
void PrintTo(Kind kind, std::ostream* os)
{
    *os << (kind == Kind::Linear ? "linear" : "cubic");
}

// Table of points with one or more output values per point (outputs laid out like the points).
struct PointTable
{
    std::vector<float> points;
    // The outputs of a point start at the point's own offset, so kLine stores two values per point
    // to match its two coordinates.
    std::vector<float> outputs;
    int dim;
    // The number of floats, not of points: kLine has 4 points and a total of 8.
    int total() const { return static_cast<int>(points.size()); }
};

std::vector<float> LookUp(SimLut& lut, const PointTable& table, const std::vector<float>& query,
    Kind kind, int outCount = 1)
{
    // No test expects -99, so an output that the lookup leaves unwritten fails the comparison.
    std::vector<float> out(outCount, -99.0f);
    lut.CalNearest(table.points.data(), table.total(), query.data(), table.dim);
    if (kind == Kind::Linear)
        lut.LookupLinInter(table.points.data(), table.outputs.data(), table.total(), query.data(),
            table.dim, out.data(), outCount);
    else
        lut.LookupCubicInter(table.points.data(), table.outputs.data(), table.total(), query.data(),
            table.dim, out.data(), outCount);
    return out;
}

// Points (0, 0) ... (3, 0) with outputs {0, 0}, {10, 0}, {20, 0}, {30, 0}.
const PointTable kLine = { { 0, 0, 1, 0, 2, 0, 3, 0 }, { 0, 0, 10, 0, 20, 0, 30, 0 }, 2 };

// Unequal spacing along one axis.
const PointTable kUnequal = { { 0, 1, 10, 11 }, { 0, 10, 0, 10 }, 1 };

} // namespace

TEST(SimLut, search_findsNearestAndFarthest)
{
    SimLut lut = {};
    const std::vector<float> query = { 1.25f, 0.0f };
    lut.CalNearest(kLine.points.data(), kLine.total(), query.data(), 2);
    // Point (1, 0) starts at float 2 and is 0.25 away; the farthest, (3, 0), is 3 - 1.25 = 1.75
    // away.
    EXPECT_EQ(lut.m_lowerOffset, 2);
    EXPECT_FLOAT_EQ(lut.m_smallestDistance, 0.25f);
    EXPECT_FLOAT_EQ(lut.m_largestDistance, 1.75f);
    std::vector<float> out(2);
    lut.LookupNearNeigh(kLine.outputs.data(), out.data(), 2);
    EXPECT_EQ(out, (std::vector<float> { 10, 0 }));
}

TEST(SimLut, tieOfDistances_keepsEarlierPoint)
{
    SimLut lut = {};
    // The query is 0.5 from both (1, 0) and (2, 0); the earlier one wins, offset 2 and not 4.
    const std::vector<float> query = { 1.5f, 0.0f };
    lut.CalNearest(kLine.points.data(), kLine.total(), query.data(), 2);
    EXPECT_EQ(lut.m_lowerOffset, 2);
}

TEST(SimLut, linear_interpolatesBetweenNeighbours)
{
    SimLut lut = {};
    EXPECT_FLOAT_EQ(LookUp(lut, kLine, { 1.25f, 0.0f }, Kind::Linear)[0], 12.5f);
    EXPECT_EQ(lut.m_lowerOffset, 2);
    EXPECT_EQ(lut.m_upperOffset, 4);
}

TEST(SimLut, cubic_usesLastPointAsFourthPoint)
{
    SimLut lut = {};
    // The outputs lie on a straight line, so the cubic gives the linear result 10 + 0.25 * 10. The
    // last point starts at 8 - 2 = 6, and the search for the outer neighbour must still reach it.
    EXPECT_FLOAT_EQ(LookUp(lut, kLine, { 1.25f, 0.0f }, Kind::Cubic)[0], 12.5f);
    EXPECT_EQ(lut.m_outerLowerOffset, 0);
    EXPECT_EQ(lut.m_lowerOffset, 2);
    EXPECT_EQ(lut.m_upperOffset, 4);
    EXPECT_EQ(lut.m_outerUpperOffset, 6);
}

TEST(SimLut, queryOnInnerPoint_givesItsOutputs)
{
    SimLut lut = {};
    EXPECT_EQ(LookUp(lut, kLine, { 2.0f, 0.0f }, Kind::Linear, 2), (std::vector<float> { 20, 0 }));
    EXPECT_EQ(LookUp(lut, kLine, { 2.0f, 0.0f }, Kind::Cubic, 2), (std::vector<float> { 20, 0 }));
}

TEST(SimLut, equidistantNeighbours_bracketWithNextPoint)
{
    SimLut lut = {};
    // Straight above point 1: both neighbours are equally far; the query projects onto point 1.
    EXPECT_FLOAT_EQ(LookUp(lut, kLine, { 1.0f, 0.5f }, Kind::Linear)[0], 10.0f);
    EXPECT_EQ(lut.m_lowerOffset, 2);
    EXPECT_EQ(lut.m_upperOffset, 4);
}

class SimLutUnequalGrid : public ::testing::TestWithParam<Kind>
{
};

TEST_P(SimLutUnequalGrid, bracketIsTheIntervalHoldingTheQuery)
{
    SimLut lut = {};
    // 2 lies between the points 1 and 10: from 10 down towards 0, not extrapolated to 20.
    const float out = LookUp(lut, kUnequal, { 2.0f }, GetParam())[0];
    // Seen from the nearest point 1, the neighbour 0 is closer to the query than 10 is (2 against
    // 8), yet the interval from 0 to 1 does not hold 2. Choosing the neighbour by distance alone
    // would extrapolate.
    EXPECT_EQ(lut.m_lowerOffset, 1);
    EXPECT_EQ(lut.m_upperOffset, 2);
    EXPECT_LE(out, 10.0f);
    EXPECT_GE(out, 0.0f);
    // The fraction is (2 - 1) / (10 - 1) = 1/9 of the way from 10 down to 0. For the cubic only
    // the range is checked.
    if (GetParam() == Kind::Linear)
        EXPECT_FLOAT_EQ(out, 10.0f - 10.0f / 9.0f);
}

TEST_P(SimLutUnequalGrid, firstAndLastHalfIntervals_areInterpolated)
{
    SimLut lut = {};
    // The nearest point is the first or the last one, which has a neighbour on one side only, but
    // the query still lies inside an interval: 0.25 * 10 = 2.5 and 0.75 * 10 = 7.5.
    const float first = LookUp(lut, kUnequal, { 0.25f }, GetParam())[0];
    const float last = LookUp(lut, kUnequal, { 10.75f }, GetParam())[0];
    if (GetParam() == Kind::Linear) {
        EXPECT_FLOAT_EQ(first, 2.5f);
        EXPECT_FLOAT_EQ(last, 7.5f);
    } else {
        EXPECT_GT(first, 0.0f);
        EXPECT_LT(first, 10.0f);
        EXPECT_GT(last, 0.0f);
        EXPECT_LT(last, 10.0f);
    }
}

// Scans a line through the whole table: no step may jump by more than the steepest slope
// allows (the first and last half-intervals used to hold the end value and then jump).
TEST_P(SimLutUnequalGrid, outputIsContinuousAlongTheTable)
{
    SimLut lut = {};
    // A power of two, so the additions are exact in float over this range and the scan lands
    // precisely on the points 0, 1, 10 and 11.
    const float step = 1.0f / 512.0f;
    float previous = LookUp(lut, kUnequal, { -1.0f }, GetParam())[0];
    for (float x = -1.0f + step; x <= 12.0f; x += step) {
        const float out = LookUp(lut, kUnequal, { x }, GetParam())[0];
        // The linear slope is at most 10 per unit. A limit of 20 leaves room for a steeper cubic
        // and still catches a jump above 20 / 512, about 0.04.
        ASSERT_LT(std::fabs(out - previous), 20.0f * step) << "jump at x = " << x;
        previous = out;
    }
}

TEST_P(SimLutUnequalGrid, queriesBeyondTheEnds_holdEndOutputs)
{
    SimLut lut = {};
    EXPECT_EQ(LookUp(lut, kUnequal, { -3.0f }, GetParam())[0], 0.0f);
    EXPECT_EQ(lut.m_lowerOffset, 0);
    EXPECT_EQ(LookUp(lut, kUnequal, { 50.0f }, GetParam())[0], 10.0f);
    EXPECT_EQ(lut.m_upperOffset, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimLutUnequalGrid, ::testing::Values(Kind::Linear, Kind::Cubic),
    [](const auto& info) { return info.param == Kind::Linear ? "linear" : "cubic"; });

TEST(SimLut, twoDimensionalPath_isFollowedContinuouslyAroundItsCorner)
{
    // An L-shaped path: (0, 0) -> (1, 0) -> (1, 1); outputs grow along the path.
    const PointTable corner = { { 0, 0, 1, 0, 1, 1 }, { 0, 0, 1, 0, 2, 0 }, 2 };
    SimLut lut = {};
    // A query beside the path is projected onto a leg: (0.5, 0.1) falls halfway along the first,
    // and (1.1, 0.5) halfway along the second, giving 1 + 0.5. Each is equally far from both ends
    // of its leg, so a tie must not select the wrong leg.
    EXPECT_FLOAT_EQ(LookUp(lut, corner, { 0.5f, 0.1f }, Kind::Linear)[0], 0.5f);
    EXPECT_FLOAT_EQ(LookUp(lut, corner, { 1.1f, 0.5f }, Kind::Linear)[0], 1.5f);
    float previous = 0.0f;
    for (int i = 1; i <= 200; ++i) {
        // s is the length travelled along the path, which equals the expected output: s = 1.5 is
        // the point (1, 0.5). Going through s = 1 crosses the corner, where the bracketing leg
        // changes.
        const float s = i / 100.0f;
        const std::vector<float> query
            = s < 1.0f ? std::vector<float> { s, 0.0f } : std::vector<float> { 1.0f, s - 1.0f };
        const float out = LookUp(lut, corner, query, Kind::Linear)[0];
        ASSERT_NEAR(out, s, 1e-5f);
        ASSERT_LT(std::fabs(out - previous), 0.011f) << "jump at s = " << s;
        previous = out;
    }
}

struct BadTableCase
{
    const char* name;
    std::vector<float> points;
    // The float count handed to SimLut. With the dim below it, no case yields a whole usable
    // point.
    int total;
    int dim;
};

class SimLutBadTable : public ::testing::TestWithParam<BadTableCase>
{
};

TEST_P(SimLutBadTable, lookupsWriteZerosWithoutReadingOutside)
{
    const BadTableCase& c = GetParam();
    // Filled with 5, so a value taken from the table would show up in place of the expected zero.
    const std::vector<float> outputs(c.points.size() + 1, 5.0f);
    // Four coordinates cover the largest dim among the cases.
    const std::vector<float> query(4, 0.5f);
    SimLut lut = {};
    std::vector<float> out(1, -1.0f);
    lut.CalNearest(c.points.data(), c.total, query.data(), c.dim);
    lut.LookupNearNeigh(outputs.data(), out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
    lut.LookupLinInter(
        c.points.data(), outputs.data(), c.total, query.data(), c.dim, out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
    lut.LookupCubicInter(
        c.points.data(), outputs.data(), c.total, query.data(), c.dim, out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimLutBadTable,
    ::testing::Values(BadTableCase { "emptyTotal", { 1, 2 }, 0, 2 },
        BadTableCase { "zeroDim", { 1, 2 }, 2, 0 },
        BadTableCase { "partialPoint", { 1, 2, 3 }, 3, 4 }),
    [](const auto& info) { return info.param.name; });

TEST(SimLut, totalNotMultipleOfDim_scansOnlyWholePoints)
{
    // The stray last float must not be taken for a point.
    const std::vector<float> points = { 0, 0, 4, 4, 1 };
    // The stray 1 equals the x of this query, so a scan that took offset 4 for a point could
    // prefer it, and would read its second coordinate past the array.
    const std::vector<float> query = { 1.0f, 0.5f };
    SimLut lut = {};
    lut.CalNearest(points.data(), 5, query.data(), 2);
    EXPECT_EQ(lut.m_lowerOffset, 0);
}

TEST(SimLut, distanceOfNoCoordinates_isZero)
{
    const float a[] = { 1, 2 }, b[] = { 4, 6 };
    EXPECT_EQ(SimLut::GetDisNdReal(a, b, 0), 0.0f);
    EXPECT_FLOAT_EQ(SimLut::GetDisNdReal(a, b, 2), 5.0f);
}
