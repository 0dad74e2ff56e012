/*
 * Checks RealTimer mainly at time points computed from its own StartPoint, which makes the
 * millisecond limits exact without waiting; one test sleeps to see the real clock advance.
 */
#include "common/RealTimer.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono;

TEST(RealTimer, timeoutTurnsTrueOnlyAfterStrictlyMoreWholeMilliseconds)
{
    RealTimer timer;
    // 5900 microseconds truncate to 5 ms, which is not more than 5; 6000 give 6 and time out.
    timer.Reset(5);
    const auto start = timer.StartPoint();
    EXPECT_FALSE(timer.IsTimeoutAt(start + microseconds(5900)));
    EXPECT_EQ(timer.ElaspedAt(start + microseconds(5900)), 5);
    EXPECT_TRUE(timer.IsTimeoutAt(start + microseconds(6000)));
    EXPECT_EQ(timer.ElaspedAt(start + microseconds(6000)), 6);
}

TEST(RealTimer, zeroAndNegativeTimeouts)
{
    RealTimer zero;
    EXPECT_FALSE(zero.IsTimeoutAt(zero.StartPoint() + microseconds(999)));
    EXPECT_TRUE(zero.IsTimeoutAt(zero.StartPoint() + milliseconds(1)));

    // Zero elapsed milliseconds already exceed -1.
    RealTimer negative(-1);
    EXPECT_TRUE(negative.IsTimeoutAt(negative.StartPoint()));
}

TEST(RealTimer, measuresTheMonotonicClock)
{
    RealTimer timer(20);
    EXPECT_FALSE(timer.IsTimeout());
    std::this_thread::sleep_for(milliseconds(25));
    // 21 is the first whole millisecond past the limit of 20.
    EXPECT_GE(timer.Elasped(), 21);
    EXPECT_TRUE(timer.IsTimeout());
    timer.Reset(1000);
    EXPECT_LT(timer.Elasped(), 1000);
    EXPECT_FALSE(timer.IsTimeout());
}

} // namespace
