/*
 * Checks the blocks that depend on time or on the number of calls: debouncing, timers, periodic
 * execution, zero crossings, half-cycle meters and a number source. Timers and the divider have a
 * counting mode, driven purely by calls, and a real-time mode that reads the run clock through a
 * callback. For the latter, the fixture installs a fake clock, and the tests move it by hand
 * between calls. Two helpers turn a series of calls into the call numbers that returned true,
 * which makes schedules easy to compare.
 */
#include "model/blocks/SimAvgTime.h"
#include "model/blocks/SimBlkExecInterval.h"
#include "model/blocks/SimBlkExecSimTime.h"
#include "model/blocks/SimDebounce.h"
#include "model/blocks/SimRmsTime.h"
#include "model/blocks/SimTimerMicro.h"
#include "model/blocks/SimTimerMilli.h"
#include "model/blocks/SimUniqueNum.h"
#include "model/blocks/SimZcd.h"
#include "model/runtime/SimCallbacks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

// The application's run clock, played by the test: nanoseconds it sets by hand.
uint64_t g_fakeClockNs = 0;
// Number of clock reads since SetUp, used to show that counting mode makes none.
int g_fakeClockReads = 0;

// Stands in for the application's callback. Both flags must be false: the blocks may read the
// clock but not restart it or ask for a sync.
uint64_t FakeElapsedTime(bool restart, bool sync)
{
    EXPECT_FALSE(restart);
    EXPECT_FALSE(sync);
    ++g_fakeClockReads;
    return g_fakeClockNs;
}

class RunClockBlocks : public testing::Test
{
protected:
    // The clock variables are shared by all tests in this file, so they are cleared before the
    // callback is installed.
    void SetUp() override
    {
        g_fakeClockNs = 0;
        g_fakeClockReads = 0;
        Sim_SetGetElapsedTimeCallBack(FakeElapsedTime);
    }
    // Removes the callback so that later tests do not run on the fake clock.
    void TearDown() override { Sim_SetGetElapsedTimeCallBack(nullptr); }
    static void SetClockMicros(uint64_t micros) { g_fakeClockNs = micros * 1000; }
};

// Index (from 1) of the first call of `run` that returns true, up to `limit` calls.
template <typename Run> int FirstTrueCall(Run run, int limit)
{
    for (int call = 1; call <= limit; ++call) {
        if (run())
            return call;
    }
    return -1;
}

// Makes all the calls even after a true one, unlike FirstTrueCall.
template <typename Run> std::vector<int> TrueCalls(Run run, int calls)
{
    std::vector<int> result;
    for (int call = 1; call <= calls; ++call) {
        if (run())
            result.push_back(call);
    }
    return result;
}

TEST(SimDebounce, acceptsAChangeOnceItOutlastsThePeriod)
{
    SimDebounce d;
    d.Initialize(500, 0);
    EXPECT_EQ(d.Run(0, 1000), 0);
    std::vector<uint8_t> states;
    for (int k = 1; k <= 6; ++k)
        states.push_back(d.Run(1, 1000 + 100 * k));
    // Five calls give 495, not yet more than 500; the sixth gives 594. One unit is lost per call,
    // which is why a step of 100 counts as 99.
    EXPECT_EQ(states, (std::vector<uint8_t> { 0, 0, 0, 0, 0, 1 })); // 99 * 6 > 500
}

TEST(SimDebounce, timeGrowingByOnePerCallNeverAccepts)
{
    SimDebounce d;
    d.Initialize(3, 0);
    d.Run(0, 10);
    // A step of one unit less the one lost per call leaves nothing, so the period of 3 is never
    // passed.
    for (uint64_t now = 11; now < 1000; ++now)
        ASSERT_EQ(d.Run(1, now), 0);
}

TEST(SimDebounce, markOfZeroAcceptsAtOnceWhenTimeWraps)
{
    SimDebounce d;
    d.Initialize(500, 0);
    EXPECT_EQ(d.Run(1, 0), 1); // 0 - 1 wraps past the period
    EXPECT_EQ(d.Run(0, 600), 0); // mark 0 after the change: 600 - 1 > 500
    d.Reset();
    EXPECT_EQ(d.m_state, 0);
    EXPECT_EQ(d.m_mark, 0u);
}

TEST(SimTimers, countingModeStandsForOneMillisecondPerCall)
{
    SimTimerMilli milli;
    milli.Initialize(250, 0);
    // With a period of 250 the first true answer comes at call 300. The microsecond timer below
    // needs three calls for 2500, as 3 * 1000 is the first multiple above it.
    EXPECT_EQ(FirstTrueCall([&] { return milli.Run(); }, 1000), 300);
    EXPECT_TRUE(milli.Run()); // does not restart itself
    milli.Reset();
    EXPECT_FALSE(milli.Run());

    SimTimerMicro micro;
    micro.Initialize(2500, 0);
    EXPECT_EQ(FirstTrueCall([&] { return micro.Run(); }, 100), 3);
}

TEST_F(RunClockBlocks, realTimeTimersMeasureTheRunClock)
{
    SetClockMicros(5000);
    SimTimerMilli milli;
    milli.Initialize(10, 1);
    SimTimerMicro micro;
    micro.Initialize(10, 1);
    // Exactly 10 ms after the start. This is not more than 10 ms, but far more than the other
    // timer's 10 us.
    SetClockMicros(15000);
    EXPECT_FALSE(milli.Run()); // exactly 10 ms: not more than the period
    EXPECT_TRUE(micro.Run());
    // The millisecond timer sees whole milliseconds: 15999 us is still 15, and 15 - 5 = 10. Only
    // at 16000 does the difference reach 11.
    SetClockMicros(15999);
    EXPECT_FALSE(milli.Run());
    SetClockMicros(16000);
    EXPECT_TRUE(milli.Run());
    EXPECT_EQ(milli.m_current, 16u);
}

TEST_F(RunClockBlocks, realTimeTimerStartedAfterTheClockRestartFiresAtOnce)
{
    SetClockMicros(50000);
    SimTimerMilli timer;
    timer.Initialize(1000, 1);
    SetClockMicros(0); // the application restarted the run clock
    // A clock that has gone back makes the timer fire rather than wait out its 1000 ms.
    EXPECT_TRUE(timer.Run());
}

TEST_F(RunClockBlocks, countingModeNeverReadsTheRunClock)
{
    SimTimerMilli milli;
    milli.Initialize(5, 0);
    SimBlkExecSimTime exec;
    exec.Initialize(0, 10000, 0, 0);
    for (int i = 0; i < 50; ++i) {
        milli.Run();
        exec.Run();
    }
    EXPECT_EQ(g_fakeClockReads, 0);
}

TEST(SimZcd, timedDetectionInterpolatesTheCrossing)
{
    SimZcd zcd;
    zcd.Initialize(0);
    // Starts at 7 to show that a call without a crossing writes 0.
    int result = 7;
    uint64_t crossing = 0;
    zcd.Detect(-1, 0, 100, &result, &crossing, 1, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(crossing, 0u);
    zcd.Detect(1, 0, 200, &result, &crossing, 1, 0);
    EXPECT_EQ(result, 1);
    // From -1 at 100 to 1 at 200 the straight line meets level 0 halfway.
    EXPECT_EQ(crossing, 150u);
}

TEST(SimZcd, detectsInclusivelyOnceAndReArmsStrictly)
{
    SimZcd zcd;
    zcd.Initialize(0);
    std::vector<int> results;
    for (float v : { 0.5f, 0.0f, 0.0f, -0.1f, 0.0f, 2.0f }) {
        int r = 0;
        zcd.Detect(v, 0, &r, 1, 0);
        results.push_back(r);
    }
    // Reaching the level is enough to fire, but re-arming needs a value strictly below it. The
    // repeated 0.0 therefore stays silent, and only after -0.1 does 0.0 fire again.
    EXPECT_EQ(results, (std::vector<int> { 1, 0, 0, 0, 1, 0 }));
    int r = 5;
    SimZcd falling;
    falling.Initialize(0);
    falling.Detect(-1, 0, &r, 0, 1);
    EXPECT_EQ(r, -1);
    SimZcd other;
    other.Initialize(0);
    // The value 5 would fire with a selector of 1; 2 selects no direction.
    other.Detect(5, 0, &r, 2, 0);
    EXPECT_EQ(r, 0);
    other.Detect(NAN, 0, &r, 1, 0);
    EXPECT_EQ(r, 0);
}

TEST(SimZcd, crossingTimeBeforeZeroClampsToZero)
{
    SimZcd zcd;
    zcd.Initialize(10);
    int r = 0;
    uint64_t crossing = 99;
    // From (10, 0.0) to (20, 5.0) the level -10 lies 20 time units back: before time 0.
    zcd.Detect(5, -10, 20, &r, &crossing, 1, 0);
    EXPECT_EQ(r, 1);
    // The time is unsigned, so 10 - 20 = -10 has to be clamped instead of wrapping to a huge
    // value.
    EXPECT_EQ(crossing, 0u);
}

TEST(IsZcdDetected, strictCrossingsPerDirection)
{
    EXPECT_TRUE(IsZcdDetected(1.0, -1.0, 0.0, 1));
    EXPECT_FALSE(IsZcdDetected(1.0, -1.0, 0.0, -1));
    // Landing exactly on the level does not count here, in contrast to SimZcd::Detect.
    EXPECT_FALSE(IsZcdDetected(0.0, -1.0, 0.0, 1));
    EXPECT_TRUE(IsZcdDetected(-1.0f, 1.0f, 0.0f, -1));
    EXPECT_FALSE(IsZcdDetected(NAN, -1.0f, 0.0f, 1));
}

TEST(HalfCycleMeters, rmsAndMeanOfEachHalfCycle)
{
    SimRmsTime rms;
    SimAvgTime avg;
    rms.Initialize(0);
    avg.Initialize(0);
    std::vector<int> rmsResults, avgResults;
    for (float s : { -1.0f, 1.0f, 2.0f, 2.0f, -1.0f }) {
        rmsResults.push_back(rms.Run(s));
        avgResults.push_back(avg.Run(s));
        if (rmsResults.size() == 2) {
            // The half cycle that ends here held no sample between its two crossings, so the
            // result is 0.
            EXPECT_EQ(rms.m_result, 0.0f);
        }
    }
    EXPECT_EQ(rmsResults, (std::vector<int> { -1, 1, 0, 0, -1 }));
    EXPECT_EQ(avgResults, rmsResults);
    // The numbers match 4 + 4 and 2 + 2, both over a count of three: the opening 1 and the closing
    // -1 add nothing to the sums.
    EXPECT_FLOAT_EQ(rms.m_result, std::sqrt(8.0f / 3.0f));
    EXPECT_FLOAT_EQ(avg.m_result, 4.0f / 3.0f);
}

TEST(HalfCycleMeters, sampleOfZeroFiresBothDetectorsAndReportsFalling)
{
    SimAvgTime avg;
    avg.Initialize(0);
    // When both directions fire on one sample, falling wins.
    EXPECT_EQ(avg.Run(0.0f), -1);
    uint64_t crossing = 0;
    SimRmsTime rms;
    rms.Initialize(0);
    rms.Run(-2.0f, 10, &crossing);
    EXPECT_EQ(rms.Run(2.0f, 20, &crossing), 1);
    EXPECT_EQ(crossing, 15u);
}

// The parameters are start, interval, delay and the calls expected to return true.
class SimBlkExecIntervalCalls
    : public testing::TestWithParam<std::tuple<uint32_t, uint32_t, uint32_t, std::vector<int>>>
{
};

TEST_P(SimBlkExecIntervalCalls, executesAtTheScheduledCalls)
{
    const auto& [start, interval, delay, expected] = GetParam();
    SimBlkExecInterval exec;
    exec.Initialize(start, interval, delay);
    EXPECT_EQ(TrueCalls([&] { return exec.Run(); }, 13), expected);
}

// With interval 4, a start of 3 puts the first execution at call 3, and a delay of 1 moves 4, 8,
// 12 to 5, 9, 13. A delay as long as the interval, or an interval of 0, never executes.
INSTANTIATE_TEST_SUITE_P(Schedules, SimBlkExecIntervalCalls,
    testing::Values(std::make_tuple(0u, 4u, 0u, std::vector<int> { 4, 8, 12 }),
        std::make_tuple(0u, 4u, 1u, std::vector<int> { 5, 9, 13 }),
        std::make_tuple(3u, 4u, 0u, std::vector<int> { 3, 7, 11 }),
        std::make_tuple(0u, 4u, 4u, std::vector<int> {}),
        std::make_tuple(0u, 0u, 0u, std::vector<int> {})));

TEST(SimBlkExecSimTime, countingModeBoundaryEveryKthCall)
{
    SimBlkExecSimTime exec;
    exec.Initialize(0, 10000, 0, 0);
    EXPECT_EQ(TrueCalls([&] { return exec.Run(); }, 30), (std::vector<int> { 10, 20, 30 }));
    exec.Initialize(0, 10001, 0, 0);
    // A call stands for 1000 us, so 10001 us is rounded up to eleven calls.
    EXPECT_EQ(TrueCalls([&] { return exec.Run(); }, 33), (std::vector<int> { 11, 22, 33 }));
    exec.Initialize(2, 10000, 1, 0);
    // The start makes call 2 fire undelayed; the boundaries ten and twenty calls later, 12 and 22,
    // are each put off by the delay of one.
    EXPECT_EQ(TrueCalls([&] { return exec.Run(); }, 24), (std::vector<int> { 2, 13, 23 }));
}

TEST_F(RunClockBlocks, realTimeDividerRestartsFromEachBoundary)
{
    SetClockMicros(1000);
    SimBlkExecSimTime exec;
    exec.Initialize(0, 500, 0, 1);
    std::vector<int> fired;
    for (int step = 1; step <= 12; ++step) {
        SetClockMicros(1000 + 200 * step);
        if (exec.Run())
            fired.push_back(step);
    }
    // The next period starts at the reading that fired, not at a multiple of 500. With fixed
    // multiples the third would come at step 8, 1600 us in.
    EXPECT_EQ(fired, (std::vector<int> { 3, 6, 9, 12 })); // 600 us > 500 us each time
}

TEST(SimUniqueNum, countsAndRestartsOnRequest)
{
    SimUniqueNum source;
    EXPECT_EQ(source.GenUniqueNumber(), 0u);
    EXPECT_EQ(source.GenUniqueNumber(), 1u);
    EXPECT_EQ(source.GenUniqueNumber(), 2u);
    // The request is used up by the next number: 0 is followed by 1, not by another 0.
    source.m_restartRequest = 1;
    EXPECT_EQ(source.GenUniqueNumber(), 0u);
    EXPECT_EQ(source.GenUniqueNumber(), 1u);
}

} // namespace
