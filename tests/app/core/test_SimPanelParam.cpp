/*
 * Pins the behaviour of the simulation parameter record: the values a fresh one holds, what
 * ApplySimParaDefaults changes, and that CopySimPara carries the members over. The tests work on
 * plain local records, so they share no state and may run in any order. The rule for plot_points
 * runs as a table of cases through one parameterised test.
 */
#include "app/core/SimPanelParam.h"

#include <gtest/gtest.h>

namespace {

SIM_PANEL_PARAM Defaults()
{
    return SIM_PANEL_PARAM();
}

TEST(SimPanelParam, defaultsAreTheDocumentedValues)
{
    const SIM_PANEL_PARAM p;
    EXPECT_EQ(p.time_step, 100u);
    EXPECT_EQ(p.plot_step, 1000u);
    EXPECT_EQ(p.end_time, 0u);
    EXPECT_EQ(p.plot_points, 10000u);
    EXPECT_EQ(p.spare_value, 0u);
    EXPECT_EQ(p.real_time_factor, 1.0);
    EXPECT_EQ(p.types_64bit, 0);
    EXPECT_EQ(p.spare_flag, 0);
    EXPECT_EQ(p.io_sync_mode, 0);
    EXPECT_EQ(p.fixed_point, 0);
    EXPECT_EQ(p.fraction_bits, 0);
    EXPECT_EQ(p.time_divisor, 1000u);
}

TEST(SimPanelParam, timeStepZero_selectsWholeDefaultRecord)
{
    SIM_PANEL_PARAM p;
    // A zero time_step alone triggers the full reset. The other members get values that differ
    // from their defaults, so one left untouched would fail the comparison.
    p.time_step = 0;
    p.plot_step = 7;
    p.end_time = 99;
    p.plot_points = 3;
    p.spare_value = 5;
    p.real_time_factor = 0.25;
    p.types_64bit = 1;
    p.spare_flag = 9;
    p.io_sync_mode = 2;
    p.fixed_point = 1;
    p.fraction_bits = 16;
    p.time_divisor = 1;
    ApplySimParaDefaults(p);
    EXPECT_EQ(p, Defaults());
}

struct PlotPointsCase
{
    uint64_t endTime;
    uint64_t plotStep;
    uint64_t plotPoints;
    uint64_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case readably when it fails.
void PrintTo(const PlotPointsCase& c, std::ostream* os)
{
    *os << "end " << c.endTime << " step " << c.plotStep << " points " << c.plotPoints;
}

class PlotPointsRule : public testing::TestWithParam<PlotPointsCase>
{
};

TEST_P(PlotPointsRule, boundsPlotPointsByTheRunLength)
{
    const PlotPointsCase c = GetParam();
    SIM_PANEL_PARAM p;
    p.end_time = c.endTime;
    p.plot_step = c.plotStep;
    p.plot_points = c.plotPoints;
    // time_step keeps its default of 100 here, so the whole-record reset stays out of the way.
    ApplySimParaDefaults(p);
    EXPECT_EQ(p.plot_points, c.expected);
}

// The bound is end_time / plot_step + 1: 5000 / 1000 + 1 = 6, so 0 and 9 become 6 while 4 stays. A
// zero plot_step gives 1. A zero end_time sets no bound: 0 becomes 10000 and 123 stays. In the
// last case the + 1 would wrap to 0, and UINT64_MAX is expected instead.
INSTANTIATE_TEST_SUITE_P(Cases, PlotPointsRule,
    testing::Values(PlotPointsCase { 10000000, 1000, 50000, 10001 },
        PlotPointsCase { 10000000, 1000, 0, 10001 }, PlotPointsCase { 10000000, 1000, 5000, 5000 },
        PlotPointsCase { 1000, 0, 0, 1 }, PlotPointsCase { 1000, 0, 77, 1 },
        PlotPointsCase { 5000, 1000, 0, 6 }, PlotPointsCase { 5000, 1000, 4, 4 },
        PlotPointsCase { 5000, 1000, 9, 6 }, PlotPointsCase { 0, 1000, 0, 10000 },
        PlotPointsCase { 0, 1000, 123, 123 }, PlotPointsCase { UINT64_MAX, 1, 0, UINT64_MAX }));

TEST(SimPanelParam, copyEqualsSourceFieldByField)
{
    SIM_PANEL_PARAM src;
    // No value equals its default, so a member the copy skipped would still differ in dst.
    src.time_step = 1;
    src.plot_step = 2;
    src.end_time = 3;
    src.plot_points = 4;
    src.spare_value = 5;
    src.real_time_factor = 6.5;
    src.types_64bit = 1;
    src.spare_flag = 8;
    src.io_sync_mode = 3;
    src.fixed_point = 1;
    src.fraction_bits = 11;
    src.time_divisor = 12;
    SIM_PANEL_PARAM dst;
    CopySimPara(dst, src);
    EXPECT_EQ(dst, src);
    // Checked by value as well, so that the two spare members do not depend on operator==
    // comparing them.
    EXPECT_EQ(dst.spare_value, 5u);
    EXPECT_EQ(dst.spare_flag, 8);
}

} // namespace
