// The paced model thread's sleep before a step: its margin follows the wake-ups.
#include "model/runtime/PacedSleep.h"

#include <gtest/gtest.h>

namespace {

TEST(PacedSleep, sleepsUntilTheMarginBeforeTheStepAndSpinsWhenThatIsShort)
{
    PacedSleep sleep;
    const int64_t margin = sleep.MarginNs();
    EXPECT_EQ(sleep.SleepFor(1000000), 1000000 - margin);
    EXPECT_EQ(sleep.SleepFor(margin + PacedSleep::kShortestSleepNs - 1), 0);
    EXPECT_EQ(sleep.SleepFor(0), 0);
    EXPECT_EQ(sleep.SleepFor(-5), 0);
}

TEST(PacedSleep, marginJumpsUpToALateWakeUpAndComesDownSlowlyWithinItsBounds)
{
    PacedSleep sleep;
    sleep.Observe(500000, 500000 + 100000); // 100 us late
    EXPECT_EQ(sleep.MarginNs(), 100000 + PacedSleep::kRoomNs);
    sleep.Observe(500000, 500000 + 5000000); // far later than the ceiling allows
    EXPECT_EQ(sleep.MarginNs(), PacedSleep::kCeilingMarginNs);
    sleep.Observe(500000, 400000); // woken early by a command: nothing learnt
    EXPECT_EQ(sleep.MarginNs(), PacedSleep::kCeilingMarginNs);

    sleep.Observe(500000, 500000);
    EXPECT_LT(sleep.MarginNs(), PacedSleep::kCeilingMarginNs);
    EXPECT_GT(sleep.MarginNs(), PacedSleep::kCeilingMarginNs / 2);
    for (int i = 0; i < 2000; ++i)
        sleep.Observe(500000, 500000);
    EXPECT_EQ(sleep.MarginNs(), PacedSleep::kFloorMarginNs);
}

} // namespace
