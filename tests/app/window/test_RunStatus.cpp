/*
 * Checks how times in nanoseconds become the status text and a progress value from 2 to 100.
 */
#include "app/window/RunStatus.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kSecond = 1000000000;

TEST(RunStatus, withEndTime_showsModelTimeEndTimeAndRunClock)
{
    EXPECT_EQ(RunStatusText(true, 5 * kSecond, 10 * kSecond, 5002000000),
        "Running: 5.000(10.0)/5.002 sec");
    // Half of the end time gives 50, and 2 is added on top.
    EXPECT_EQ(RunProgress(5 * kSecond, 10 * kSecond), 52);
}

TEST(RunStatus, withoutEndTime_hasNoBracketAndProgressTwo)
{
    EXPECT_EQ(RunStatusText(false, 1500000000, 0, 1500000000), "Paused: 1.500/1.500 sec");
    EXPECT_EQ(RunProgress(1500000000, 0), 2);
}

TEST(RunStatus, beforeFirstStep_showsZero)
{
    EXPECT_EQ(RunStatusText(true, -10000, 0, 0), "Running: 0.000/0.000 sec");
    EXPECT_EQ(RunProgress(-10000, 10 * kSecond), 2);
}

TEST(RunStatus, progressNeverExceeds100)
{
    // 99 plus 2 would be 101, hence the cap. Further down, 9.75 s gives 97.5 plus 2, and dropping
    // the fraction leaves 99.
    EXPECT_EQ(RunProgress(int64_t(9.9 * kSecond), 10 * kSecond), 100);
    EXPECT_EQ(RunProgress(10 * kSecond, 10 * kSecond), 100);
    EXPECT_EQ(RunProgress(50 * kSecond, 10 * kSecond), 100);
    EXPECT_EQ(RunProgress(int64_t(9.75 * kSecond), 10 * kSecond), 99);
}

} // namespace
