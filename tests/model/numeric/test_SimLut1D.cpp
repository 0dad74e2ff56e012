/*
 * Tests lookups in a one-dimensional table with rising breakpoints against worked values, numpy's
 * linear interpolation and a separately written Catmull-Rom formula. CalNearest stores the
 * bracketing and nearest indices in the object and the three lookups rely on them, so LookUp runs
 * the search before reading any value. Queries outside the table must give the end value, and an
 * empty table must give zero.
 */
#include "model/numeric/SimLut1D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Lookups
{
    float nearest;
    float linear;
    float cubic;
};

Lookups LookUp(
    SimLut1D& lut, const std::vector<float>& bp, const std::vector<float>& values, float x)
{
    Lookups out = {};
    // The lookups are not told which interval to use; they depend on the indices this call leaves
    // in lut, so it must come first and be repeated for each query.
    lut.CalNearest(bp.data(), static_cast<int>(bp.size()), x);
    lut.LookupNearNeigh(values.data(), &out.nearest);
    lut.LookupLinInter(bp.data(), values.data(), x, &out.linear);
    lut.LookupCubicInter(bp.data(), values.data(), static_cast<int>(bp.size()), x, &out.cubic);
    return out;
}

// The uniform Catmull-Rom spline in its matrix form, evaluated in double precision.
double CatmullRomReference(double y0, double y1, double y2, double y3, double t)
{
    // At t = 0 the polynomial gives y1 and at t = 1 its coefficients sum to y2, so the curve
    // passes through both inner points; y0 and y3 only shape the slopes there.
    const double a = -0.5 * y0 + 1.5 * y1 - 1.5 * y2 + 0.5 * y3;
    const double b = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
    const double c = -0.5 * y0 + 0.5 * y2;
    return ((a * t + b) * t + c) * t + y1;
}

std::string Join(const std::vector<float>& values)
{
    std::ostringstream text;
    // Nine significant digits identify a float uniquely, so numpy computes with the same values as
    // the table under test.
    text.precision(9);
    for (float v : values)
        text << v << ' ';
    return text.str();
}

// numpy.interp over the queries, run by Debian's python3.
std::vector<double> NumpyInterp(const std::vector<float>& bp, const std::vector<float>& values,
    const std::vector<float>& queries)
{
    const std::string input = ::testing::TempDir() + "lut1d_interp_input.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script reads it.
    std::ofstream(input) << Join(bp) << '\n' << Join(values) << '\n' << Join(queries) << '\n';
    const std::string command = std::string("/usr/bin/python3 ") + QORV_SOURCE_DIR
        + "/tests/model/numeric/interp_reference.py < " + input;
    std::vector<double> results;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened gives an empty result, and a script that stops early gives too
    // few lines; the size check in the calling test catches both.
    if (pipe == nullptr)
        return results;
    char line[128];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        results.push_back(std::strtod(line, nullptr));
    pclose(pipe);
    return results;
}

} // namespace

// A query inside the table: the bracketing and outer indices, and the three lookups.
struct InRangeCase
{
    const char* name;
    std::vector<float> bp;
    std::vector<float> values;
    float x;
    // A query on an inner breakpoint belongs to the interval on its right: x = 1 gives lower 1 and
    // upper 2, with t = 0.
    int lower;
    int upper;
    int nearestIndex;
    int outerLower;
    int outerUpper;
    Lookups expected;
    bool exact; // a query on a breakpoint gives its value to the bit
};

class SimLut1DInRange : public ::testing::TestWithParam<InRangeCase>
{
};

TEST_P(SimLut1DInRange, bracketsTheQueryAndInterpolates)
{
    const InRangeCase& c = GetParam();
    SimLut1D lut = {};
    const Lookups out = LookUp(lut, c.bp, c.values, c.x);
    EXPECT_EQ(lut.m_lowerIndex, c.lower);
    EXPECT_EQ(lut.m_upperIndex, c.upper);
    EXPECT_EQ(lut.m_nearestIndex, c.nearestIndex);
    EXPECT_EQ(lut.m_outerLowerIndex, c.outerLower);
    EXPECT_EQ(lut.m_outerUpperIndex, c.outerUpper);
    EXPECT_EQ(out.nearest, c.expected.nearest);
    if (c.exact) {
        EXPECT_EQ(out.linear, c.expected.linear);
        EXPECT_EQ(out.cubic, c.expected.cubic);
    } else {
        EXPECT_FLOAT_EQ(out.linear, c.expected.linear);
        EXPECT_FLOAT_EQ(out.cubic, c.expected.cubic);
    }
}

// Midway, a tie takes the upper index 2; linear is 1 + 0.5 * 3 = 2.5, and the cubic reproduces the
// square 1.5 * 1.5 = 2.25. In the first interval y0 repeats the first value, so 0, 0, 10, 20 gives
// -0.625 + 2.5 + 2.5 = 4.375. In the last case y3 repeats the end value, so -1, 0, 1, 1 at t =
// 0.25 gives slightly more than 0.25.
INSTANTIATE_TEST_SUITE_P(Queries, SimLut1DInRange,
    ::testing::Values(InRangeCase { "midwayQuery_bracketsAndGoesUp", { 0, 1, 2, 3 }, { 0, 1, 4, 9 },
                          1.5f, 1, 2, 2, 0, 3, { 4.0f, 2.5f, 2.25f }, false },
        InRangeCase { "firstInterval_clampsOuterLowerIndex", { 0, 1, 2 }, { 0, 10, 20 }, 0.5f, 0, 1,
            1, 0, 2, { 10.0f, 5.0f, 4.375f }, false },
        InRangeCase { "queryOnBreakpoint_givesItsValue", { 0, 1, 2, 3 }, { 0, 1, 4, 9 }, 1.0f, 1, 2,
            1, 0, 3, { 1.0f, 1.0f, 1.0f }, true },
        InRangeCase { "negativeBreakpoints_interpolateLinearly", { -1, 0, 1 }, { -1, 0, 1 }, 0.25f,
            1, 2, 1, 0, 2, { 0.0f, 0.25f, 0.2734375f }, false }),
    [](const ::testing::TestParamInfo<InRangeCase>& info) { return info.param.name; });

struct OutOfRangeCase
{
    float x;
    // One index serves for three checks, because outside the table lower, upper and nearest meet
    // on the end breakpoint.
    int index;
    float value;
};

class SimLut1DOutOfRange : public ::testing::TestWithParam<OutOfRangeCase>
{
};

TEST_P(SimLut1DOutOfRange, endsHoldTheEndValueAndIndicesStayInTable)
{
    SimLut1D lut = {};
    // The first value is 5, so holding it cannot be mistaken for the zeros that LookUp starts
    // from.
    const Lookups out = LookUp(lut, { 0, 1, 2, 3 }, { 5, 1, 4, 9 }, GetParam().x);
    EXPECT_EQ(lut.m_lowerIndex, GetParam().index);
    EXPECT_EQ(lut.m_upperIndex, GetParam().index);
    EXPECT_EQ(lut.m_nearestIndex, GetParam().index);
    // The outer indices are not fixed to one value, only required to stay within the table.
    EXPECT_GE(lut.m_outerLowerIndex, 0);
    EXPECT_LE(lut.m_outerUpperIndex, 3);
    EXPECT_EQ(out.nearest, GetParam().value);
    EXPECT_EQ(out.linear, GetParam().value);
    EXPECT_EQ(out.cubic, GetParam().value);
}

// x = 3 is the last breakpoint and has no interval on its right, so it counts as past the end.
// NaN, for which each ordered comparison is false, is expected to settle on the last entry too.
INSTANTIATE_TEST_SUITE_P(Queries, SimLut1DOutOfRange,
    ::testing::Values(OutOfRangeCase { -0.5f, 0, 5.0f }, OutOfRangeCase { -1e30f, 0, 5.0f },
        OutOfRangeCase { 3.0f, 3, 9.0f }, OutOfRangeCase { 7.0f, 3, 9.0f },
        OutOfRangeCase { NAN, 3, 9.0f }));

TEST(SimLut1D, singleBreakpoint_givesItsValueEverywhere)
{
    SimLut1D lut = {};
    // A single breakpoint forms no interval, so queries below, on and above it must avoid dividing
    // by a zero width.
    for (float x : { -3.0f, 2.0f, 2.5f, 100.0f }) {
        const Lookups out = LookUp(lut, { 2 }, { 7 }, x);
        EXPECT_EQ(out.nearest, 7.0f);
        EXPECT_EQ(out.linear, 7.0f);
        EXPECT_EQ(out.cubic, 7.0f);
    }
}

TEST(SimLut1D, emptyTable_writesZeroWithoutReading)
{
    SimLut1D lut = {};
    const Lookups out = LookUp(lut, {}, {}, 1.0f);
    EXPECT_EQ(out.nearest, 0.0f);
    EXPECT_EQ(out.linear, 0.0f);
    EXPECT_EQ(out.cubic, 0.0f);
}

TEST(SimLut1D, linear_matchesNumpyInterpIncludingClampedEnds)
{
    const std::vector<float> bp = { -2.0f, -0.5f, 0.0f, 0.75f, 3.0f, 10.0f };
    const std::vector<float> values = { 4.0f, -1.0f, 2.5f, 2.5f, -7.0f, 12.0f };
    // Fixed queries cover both outsides, both ends and an inner breakpoint, which random numbers
    // would rarely hit exactly. numpy.interp holds the end values outside its range, the same rule
    // as expected here.
    std::vector<float> queries = { -5.0f, -2.0f, 10.0f, 11.5f, 0.75f };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(-3.0f, 11.0f);
    for (int i = 0; i < 200; ++i)
        queries.push_back(anywhere(random));

    const std::vector<double> expected = NumpyInterp(bp, values, queries);
    ASSERT_EQ(expected.size(), queries.size()) << "python3 with numpy did not answer";
    SimLut1D lut = {};
    for (size_t i = 0; i < queries.size(); ++i) {
        const Lookups out = LookUp(lut, bp, values, queries[i]);
        EXPECT_NEAR(out.linear, expected[i], 1e-5 * (1.0 + std::fabs(expected[i])))
            << "x = " << queries[i];
    }
}

TEST(SimLut1D, cubic_matchesDirectUniformCatmullRom)
{
    const std::vector<float> bp = { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f };
    const std::vector<float> values = { 1.0f, -2.0f, 0.5f, 3.0f, 3.0f, -1.0f };
    SimLut1D lut = {};
    // Starting at 0.01 with steps of 1/16 keeps the queries off the breakpoints; the last one is
    // near 4.95.
    for (float x = 0.01f; x < 5.0f; x += 0.0625f) {
        const Lookups out = LookUp(lut, bp, values, x);
        // The breakpoints are 0, 1, 2 and so on, so floor(x) is the lower index and x - i the
        // fraction t. x stays below 5, so i + 1 is at most 5 and in range.
        const int i = static_cast<int>(std::floor(x));
        // Past either end the edge value is repeated: for x below 1, y0 is values[0], and for x
        // above 4, y3 is values[5].
        const double y0 = values[std::max(i - 1, 0)], y3 = values[std::min(i + 2, 5)];
        const double expected = CatmullRomReference(y0, values[i], values[i + 1], y3, x - i);
        EXPECT_NEAR(out.cubic, expected, 1e-5) << "x = " << x;
    }
}
