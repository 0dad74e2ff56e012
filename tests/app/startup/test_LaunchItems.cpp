#include "app/startup/LaunchItems.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(LaunchItems, listWithoutLaunchItems_givesDefaultRecordAndAutoRunOff)
{
    const LaunchSettings s = ParseLaunchItems({ "Project", "x|y", "", "no hash" });
    EXPECT_EQ(s.run, SIM_PANEL_PARAM());
    EXPECT_EQ(s.run.time_step, 100u);
    EXPECT_EQ(s.run.plot_step, 1000u);
    EXPECT_EQ(s.run.end_time, 0u);
    EXPECT_EQ(s.run.plot_points, 10000u);
    EXPECT_DOUBLE_EQ(s.run.real_time_factor, 1.0);
    EXPECT_EQ(s.run.time_divisor, 1000u);
    EXPECT_EQ(s.feature.auto_run_delay_ms, -1);
    EXPECT_EQ(s.feature.poll_period_ms, 100);
    EXPECT_EQ(s.feature.reply_timeout_ms, 1000);
    EXPECT_EQ(s.feature.retry_count, 3);
    EXPECT_EQ(s.feature.ui_refresh_ms, 50);
    EXPECT_EQ(s.feature.rtv_enable, 0);
    EXPECT_EQ(s.feature.rtv_tcp, 0);
    EXPECT_EQ(s.feature.rtv_encrypt, 0);
    EXPECT_TRUE(s.feature.title_suffix.isEmpty());
    EXPECT_TRUE(s.libraryPaths.isEmpty());
}

TEST(LaunchItems, entryWithoutHash_doesNotShiftNumbering)
{
    // #a, x, #b: the third entry is item 2, whose field 1 is the title suffix.
    const LaunchSettings s = ParseLaunchItems({ "#a", "x|Wrong", "#b|Title" });
    EXPECT_EQ(s.feature.title_suffix, "Title");
}

TEST(LaunchItems, hashTestIsCaseAndPositionSensitive)
{
    const LaunchSettings s = ParseLaunchItems({ " #1", "#1", "x#|T", "#2|Right" });
    EXPECT_EQ(s.feature.title_suffix, "Right");
}

TEST(LaunchItems, itemsAfterTheNinth_areIgnored)
{
    QStringList list;
    for (int i = 1; i <= 9; ++i)
        list << QString("#%1").arg(i);
    list << "#10|Late"
         << "#11|Late";
    list[1] = "#2|Kept";
    const LaunchSettings s = ParseLaunchItems(list);
    EXPECT_EQ(s.feature.title_suffix, "Kept");
}

// One launch item 9 and the run record it gives.
struct RunCase
{
    const char* name;
    const char* item9;
    uint64_t timeStep, plotStep, endTime, plotPoints;
    double factor;
    uint32_t divisor;
};

class LaunchRunItem : public testing::TestWithParam<RunCase>
{
};

TEST_P(LaunchRunItem, givesRunRecord)
{
    const RunCase& c = GetParam();
    const LaunchSettings s = ParseLaunchItems(
        { "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", QString("#") + c.item9 });
    EXPECT_EQ(s.run.time_step, c.timeStep);
    EXPECT_EQ(s.run.plot_step, c.plotStep);
    EXPECT_EQ(s.run.end_time, c.endTime);
    EXPECT_EQ(s.run.plot_points, c.plotPoints);
    EXPECT_DOUBLE_EQ(s.run.real_time_factor, c.factor);
    EXPECT_EQ(s.run.time_divisor, c.divisor);
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchRunItem,
    testing::Values(RunCase { "zeroTimeStep_selectsDefaults", "7000|5|300|0|x|2000000|1|x|2|1|8|10",
                        100, 1000, 0, 10000, 1.0, 1000 },
        RunCase { "notANumberTimeStep_selectsDefaults", "7000|5|300|abc", 100, 1000, 0, 10000, 1.0,
            1000 },
        RunCase { "endTimeWithZeroPlotPoints_takesBound", "5000|0|1000|10|x|1000000", 10, 1000,
            5000, 6, 1.0, 1000 },
        RunCase {
            "plotPointsBelowBound_kept", "5000|4|1000|10|x|1000000", 10, 1000, 5000, 4, 1.0, 1000 },
        RunCase { "plotPointsAboveBound_takeBound", "5000|9|1000|10|x|1000000", 10, 1000, 5000, 6,
            1.0, 1000 },
        RunCase { "zeroPlotStepWithEndTime_boundIsOne", "5000|0|0|10", 10, 0, 5000, 1, 1.0, 1000 },
        RunCase { "noEndTimeZeroPlotPoints_default", "0|0|1000|10", 10, 1000, 0, 10000, 1.0, 1000 },
        RunCase { "factorZero_turnsPacingOff", "0|50|1000|10|x|0", 10, 1000, 0, 50, 0.0, 1000 },
        RunCase { "shortItem_keepsInitialValues", "0|50|2000|20", 20, 2000, 0, 50, 1.0, 1000 },
        RunCase {
            "zeroDivisor_isKept", "0|50|2000|20|x|1000000|0|x|0|0|0|0", 20, 2000, 0, 50, 1.0, 0 }),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(LaunchItems, runItemFlagsAndModes)
{
    const LaunchSettings s = ParseLaunchItems({ "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8",
        "#0|0|1000|100|9|2500000|5|1|3|7|12|10" });
    EXPECT_DOUBLE_EQ(s.run.real_time_factor, 2.5);
    EXPECT_EQ(s.run.types_64bit, 1);
    EXPECT_EQ(s.run.io_sync_mode, 3);
    EXPECT_EQ(s.run.fixed_point, 1);
    EXPECT_EQ(s.run.fraction_bits, 12);
    EXPECT_EQ(s.run.time_divisor, 10u);

    const LaunchSettings n = ParseLaunchItems(
        { "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#0|0|1000|100|9|1|-4|1|0|0" });
    EXPECT_EQ(n.run.types_64bit, 0);
    EXPECT_EQ(n.run.fixed_point, 0);
}

TEST(LaunchItems, autoRunDelay_onlyFromPresentNonEmptyField)
{
    auto delay = [](const QString& item4) {
        return ParseLaunchItems({ "#1", "#2", "#3", item4 }).feature.auto_run_delay_ms;
    };
    EXPECT_EQ(delay("#a|b|"), -1);
    EXPECT_EQ(delay("#a|b"), -1);
    EXPECT_EQ(delay("#a|b|0"), 0);
    EXPECT_EQ(delay("#a|b|3000|x"), 3000);
    EXPECT_EQ(delay("#a|b|soon"), 0);
}

TEST(LaunchItems, libraryPathItem_skipsEmptyParts)
{
    const LaunchSettings s = ParseLaunchItems({ "#1", "#2", "#/opt/a;;/opt/b;" });
    EXPECT_EQ(s.libraryPaths, QStringList({ "/opt/a", "/opt/b" }));
}

TEST(LaunchItems, featureItems_fillTheirFields)
{
    const LaunchSettings s = ParseLaunchItems({ "#1", "#2|Rig A", "#3", "#4",
        "#x|y|COM1=/dev/ttyS0", "#1|1|0|127.0.0.1|7000", "#7", "#20|500|5|40" });
    EXPECT_EQ(s.feature.title_suffix, "Rig A");
    EXPECT_EQ(s.feature.port_alias_table, "COM1=/dev/ttyS0");
    EXPECT_EQ(s.feature.rtv_enable, 1);
    EXPECT_EQ(s.feature.rtv_tcp, 1);
    EXPECT_EQ(s.feature.rtv_encrypt, 0);
    EXPECT_EQ(s.feature.rtv_address, "127.0.0.1");
    EXPECT_EQ(s.feature.rtv_base_port, "7000");
    EXPECT_EQ(s.feature.poll_period_ms, 20);
    EXPECT_EQ(s.feature.reply_timeout_ms, 500);
    EXPECT_EQ(s.feature.retry_count, 5);
    EXPECT_EQ(s.feature.ui_refresh_ms, 40);
}

TEST(LaunchItems, shortItems_neverReadPastTheirFields)
{
    // Every item present with no fields but its first: nothing beyond it is read.
    const LaunchSettings s = ParseLaunchItems({ "#", "#", "#", "#", "#", "#", "#", "#", "#" });
    EXPECT_TRUE(s.feature.title_suffix.isEmpty());
    EXPECT_EQ(s.feature.auto_run_delay_ms, -1);
    EXPECT_EQ(s.feature.rtv_enable, 0);
    EXPECT_TRUE(s.feature.rtv_address.isEmpty());
    EXPECT_EQ(s.feature.poll_period_ms, 0); // field 0 exists and is empty: reads as 0
    EXPECT_EQ(s.feature.reply_timeout_ms, 1000);
    EXPECT_EQ(s.run, SIM_PANEL_PARAM());
}

} // namespace
