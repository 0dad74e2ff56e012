// Sample conversions, ring sizes, limits and slider windows shared by the plot windows.

#include "app/core/SimPanelParam.h"
#include "app/views/plots/PlotValues.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace PlotValues;

namespace {

struct ConversionCase
{
    std::string name;
    int type;
    bool fixed;
    int fractionBits;
    std::vector<unsigned char> bytes; // two elements of the type, x first
    float x;
    float y;
};

// Copies the raw memory of both values, so the bytes are in the host's order. Callers with integer
// literals must name T: Bytes<int64_t>(8, 3) gives 16 bytes, while plain Bytes(8, 3) would deduce
// int and give 8, too few for two 64-bit elements.
template <typename T> std::vector<unsigned char> Bytes(T a, T b)
{
    std::vector<unsigned char> bytes(2 * sizeof(T));
    std::memcpy(bytes.data(), &a, sizeof(T));
    std::memcpy(bytes.data() + sizeof(T), &b, sizeof(T));
    return bytes;
}

class Conversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(Conversion, readsBothElementsAsTheTypeSays)
{
    const ConversionCase& c = GetParam();
    SIM_PANEL_PARAM run;
    run.fixed_point = c.fixed ? 1 : 0;
    run.fraction_bits = c.fractionBits;
    EXPECT_FLOAT_EQ(ReadElement(c.bytes.data(), c.type, 0, run), c.x);
    // The index counts elements, not bytes, so a wrong element width shows up here even when x
    // reads correctly.
    EXPECT_FLOAT_EQ(ReadElement(c.bytes.data(), c.type, 1, run), c.y);
}

// A fixed-point value is the stored integer divided by 2 to the fraction bits: -384 with 8 bits
// gives -384 / 256 = -1.5. The bit count wraps at the element's width, so 33 bits on a 32-bit
// element act as 1, and 4 reads as 2. Types 3 and 4 honour the flag; type 6 does not, so 256 stays
// 256. Type 9 is read unsigned: 0x80 is 128, not -128.
INSTANTIATE_TEST_SUITE_P(Types, Conversion,
    testing::Values(ConversionCase { "float32", 3, false, 0, Bytes(1.5f, -2.25f), 1.5f, -2.25f },
        ConversionCase {
            "float32FixedPoint8Bits", 3, true, 8, Bytes<int32_t>(256, -384), 1.0f, -1.5f },
        ConversionCase {
            "float32FixedPointBitsWrapAt32", 3, true, 33, Bytes<int32_t>(4, -6), 2.0f, -3.0f },
        ConversionCase { "float64", 4, false, 0, Bytes(0.1, -1e10), 0.1f, -1e10f },
        ConversionCase { "float64FixedPoint16Bits", 4, true, 16, Bytes<int64_t>(65536 * 3, -32768),
            3.0f, -0.5f },
        ConversionCase {
            "float64FixedPointBitsWrapAt64", 4, true, 65, Bytes<int64_t>(8, 3), 4.0f, 1.5f },
        ConversionCase { "int16", 6, false, 0, Bytes<int16_t>(-32768, 7), -32768.0f, 7.0f },
        ConversionCase { "int32", 7, false, 0, Bytes<int32_t>(-100000, 5), -100000.0f, 5.0f },
        ConversionCase {
            "int64", 8, false, 0, Bytes<int64_t>(int64_t(1) << 40, -3), 1099511627776.0f, -3.0f },
        ConversionCase { "int8ReadUnsigned", 9, false, 0, Bytes<uint8_t>(0xFF, 0x80), 255, 128 },
        ConversionCase { "unknownTypeReadAsBytes", 42, false, 0, { 1, 2 }, 1, 2 },
        ConversionCase { "int16IgnoresFixedPoint", 6, true, 8, Bytes<int16_t>(256, 1), 256, 1 }),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Types 2 and 5 have no width of their own: the flag picks 3 or 4 for the first, 7 or 8 for the
// second. Type 6 passes through even with the flag set.
TEST(ResolveDataType, genericTypesFollowThe64BitFlag)
{
    SIM_PANEL_PARAM run;
    run.types_64bit = 0;
    EXPECT_EQ(ResolveDataType(2, run), 3);
    EXPECT_EQ(ResolveDataType(5, run), 7);
    run.types_64bit = 1;
    EXPECT_EQ(ResolveDataType(2, run), 4);
    EXPECT_EQ(ResolveDataType(5, run), 8);
    EXPECT_EQ(ResolveDataType(6, run), 6);
}

struct PointsCase
{
    std::string name;
    uint64_t plotStep;
    uint64_t endTime;
    uint64_t plotPoints;
    uint64_t expected;
};

class RunPointsTable : public testing::TestWithParam<PointsCase>
{
};

TEST_P(RunPointsTable, boundsPlotPointsByTheEndTime)
{
    const PointsCase& c = GetParam();
    EXPECT_EQ(RunPoints(c.plotStep, c.endTime, c.plotPoints), c.expected);
}

// With an end time the bound is endTime / plotStep + 1, counting both ends: 10000 / 1000 + 1 = 11.
// An end time of 0 means no bound, so 0 points stay 0.
INSTANTIATE_TEST_SUITE_P(Runs, RunPointsTable,
    testing::Values(PointsCase { "noEndTimeKeepsPlotPoints", 1000, 0, 1000, 1000 },
        PointsCase { "noEndTimeNoPointsGivesZero", 1000, 0, 0, 0 },
        PointsCase { "fewerPointsThanTheBound", 1000, 10000, 5, 5 },
        PointsCase { "zeroPointsTakeTheBound", 1000, 10000, 0, 11 },
        PointsCase { "morePointsTakeTheBound", 1000, 10000, 50, 11 },
        PointsCase { "plotStepZeroNeverDivides", 0, 10000, 50, 1 }),
    [](const testing::TestParamInfo<PointsCase>& info) { return info.param.name; });

TEST(CapRing, cutsHugeRequestsAndKeepsSmallOnes)
{
    EXPECT_EQ(CapRing(500, "plot"), 500u);
    EXPECT_EQ(CapRing(kMaxRingPoints, "plot"), kMaxRingPoints);
    EXPECT_EQ(CapRing(uint64_t(1) << 40, "plot"), kMaxRingPoints);
}

struct AxisCase
{
    std::string name;
    float minimum, maximum; // the range before
    float newMin, newMax;
    float origin;
    float expectedMin, expectedMax, expectedOrigin;
};

class MergeAxisTable : public testing::TestWithParam<AxisCase>
{
};

TEST_P(MergeAxisTable, widensOpensAndKeepsTheOriginInside)
{
    const AxisCase& c = GetParam();
    AxisRange range { c.minimum, c.maximum };
    float origin = c.origin;
    MergeAxis(range, c.newMin, c.newMax, origin);
    EXPECT_FLOAT_EQ(range.minimum, c.expectedMin);
    EXPECT_FLOAT_EQ(range.maximum, c.expectedMax);
    EXPECT_FLOAT_EQ(origin, c.expectedOrigin);
}

// These two start a range that holds nothing yet: minimum above maximum, so the first item
// replaces both ends.
constexpr float kLowest = -3.4028235e38f;
constexpr float kHighest = 3.4028235e38f;

// A merged range whose maximum is not above its minimum is opened: a positive minimum is doubled
// (2 gives 2 to 4, the reversed 5 to 1 gives 5 to 10), others get minimum + 1 (-3 gives -3 to -2).
// The origin is held against the final range and falls back to the minimum from either side, so 11
// outside 0 to 10 becomes 0, not 10.
INSTANTIATE_TEST_SUITE_P(Limits, MergeAxisTable,
    testing::Values(AxisCase { "firstItemWins", kHighest, kLowest, -1, 3, 0, -1, 3, 0 },
        AxisCase { "secondItemWidens", -1, 3, -5, 2, 1, -5, 3, 1 },
        AxisCase { "degeneratePositiveRangeDoubles", kHighest, kLowest, 2, 2, 2, 2, 4, 2 },
        AxisCase { "degenerateZeroRangeGetsWidthOne", kHighest, kLowest, 0, 0, 0, 0, 1, 0 },
        AxisCase {
            "degenerateNegativeRangeGetsWidthOne", kHighest, kLowest, -3, -3, -3, -3, -2, -3 },
        AxisCase { "reversedRangeDoublesItsMinimum", kHighest, kLowest, 5, 1, 2, 5, 10, 5 },
        AxisCase { "originBelowMovesToMinimum", kHighest, kLowest, 0, 10, -4, 0, 10, 0 },
        AxisCase { "originAboveMovesToMinimum", kHighest, kLowest, 0, 10, 11, 0, 10, 0 }),
    [](const testing::TestParamInfo<AxisCase>& info) { return info.param.name; });

// The expected indices agree with (3 - 1) * 999 / 1000 = 1.998, cut to 1, and with the current
// slider applied between from and to: 1 * 499 / 1000, cut to 0.
TEST(PickWindow, defaultSlidersLeaveTheNewestPointOut)
{
    const TimeWindow window = PickWindow(3, 0, 999, 499);
    EXPECT_EQ(window.from, 0u);
    EXPECT_EQ(window.to, 1u);
    EXPECT_EQ(window.current, 0u);
}

TEST(PickWindow, onePointIsAllThreeIndices)
{
    const TimeWindow window = PickWindow(1, 0, 999, 499);
    EXPECT_EQ(window.from, 0u);
    EXPECT_EQ(window.to, 0u);
    EXPECT_EQ(window.current, 0u);
}

TEST(PickWindow, dividesByOneThousand)
{
    // With 999 as the divisor the last slider step would reach the newest point.
    const TimeWindow window = PickWindow(11, 0, 999, 999);
    EXPECT_EQ(window.from, 0u);
    // (11 - 1) * 999 / 1000 = 9.99 is cut to 9, then 9 * 999 / 1000 = 8.99 to 8.
    EXPECT_EQ(window.to, 9u);
    EXPECT_EQ(window.current, 8u);
}

// The from slider at 800 lies past the to slider at 100; the span must not turn negative, so
// current collapses onto from.
TEST(PickWindow, crossedSlidersNeverGiveAnIndexBeforeFrom)
{
    const TimeWindow window = PickWindow(100, 800, 100, 500);
    EXPECT_GE(window.to, window.from);
    EXPECT_EQ(window.current, window.from);
}

} // namespace
