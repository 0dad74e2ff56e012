#include "app/bridge/RunClock.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int64_t kSecond = 1000000000;

struct SyncCase
{
    const char* name;
    int64_t offset, elapsed, modelTime;
    double factor;
    int64_t expected;
};

class RunClockSync : public testing::TestWithParam<SyncCase>
{
};

TEST_P(RunClockSync, foldsOrSnaps)
{
    const SyncCase& c = GetParam();
    EXPECT_EQ(RunClock::SyncedOffset(c.offset, c.elapsed, c.modelTime, c.factor), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RunClockSync,
    testing::Values(
        // 2 s of running at factor 1.0: a model at 1.98 s snaps, one at 1.5 s does not.
        SyncCase { "modelCloseBehind_snaps", 0, 2 * kSecond, 1980000000, 1.0, 1980000000 },
        SyncCase { "modelFarBehind_keepsMeasured", 0, 2 * kSecond, 1500000000, 1.0, 2 * kSecond },
        SyncCase { "edgeOfWindow_snaps", kSecond, kSecond, 2 * kSecond - 49999999, 1.0,
            2 * kSecond - 49999999 },
        SyncCase { "pastWindow_keepsMeasured", kSecond, kSecond, 2 * kSecond - 50000001, 1.0,
            2 * kSecond },
        SyncCase { "factorNearOne_snapsByQuotient", 0, kSecond, kSecond, 1.0000005,
            int64_t(double(kSecond) / 1.0000005) },
        SyncCase { "factorTwo_neverSnaps", 0, kSecond, kSecond, 2.0, kSecond },
        SyncCase { "negativeModelTime_farAway", 0, kSecond, -10000, 1.0, kSecond }),
    [](const testing::TestParamInfo<SyncCase>& info) { return info.param.name; });

TEST(RunClock, restart_returnsOffsetAndPausedTimeIsDropped)
{
    RunClock clock;
    clock.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // First paused round: fold and restart; the result is the offset.
    const uint64_t atPause = clock.Read(true, true, 0, 2.0);
    EXPECT_GE(atPause, 20000000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Resume: the paused time is dropped.
    const uint64_t atResume = clock.Read(true, false, 0, 2.0);
    EXPECT_EQ(atResume, atPause);
    EXPECT_GE(clock.Read(false, false, 0, 2.0), atResume);
}

TEST(RunClock, reset_startsAgainNearZero)
{
    RunClock clock;
    clock.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const uint64_t before = clock.Read(true, true, 0, 2.0);
    clock.Reset();
    EXPECT_LT(clock.Now(), before); // nothing of the old offset is kept
}

TEST(RunClock, syncWithoutRestart_neverCountsElapsedTwice)
{
    RunClock clock;
    clock.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const uint64_t synced = clock.Read(false, true, 0, 2.0);
    const uint64_t after = clock.Now();
    EXPECT_GE(after, synced);
    EXPECT_LT(after, synced * 2); // a double count would have doubled it at once
}

} // namespace
