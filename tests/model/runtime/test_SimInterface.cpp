// The model interface's own calls: typed control stores, plot targets, the callback registry,
// the tick clock and the block-thread helpers.
#include "RuntimeTestSupport.h"
#include "model/runtime/SimBlkThread.h"
#include "model/runtime/SimRtClock.h"
#include "model/runtime/SimRunRecords.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Only the expectation matching the type is compared, so each row of the table leaves the other
// one at 0.
struct StoreCase
{
    int type;
    float value;
    int64_t expected; // integer types: the stored value
    double expectedFloat; // float types: the stored value
};

// gtest picks this up to print the parameter in listings and failure messages; without it a
// failing case would show only the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StoreCase& c)
{
    return out << "type" << c.type << "_value" << c.value;
}

// Reads back only as many bytes as the type holds, from the start of the control buffer, and
// widens them with their sign. A stored int8 of -127 therefore comes back as -127 and not 129.
// Bytes past the type's width are not looked at.
int64_t StoredInteger(int type)
{
    switch (type) {
    case kSimInt8:
        return reinterpret_cast<int8_t&>(TestModel::g_control[0]);
    case kSimInt16:
        return reinterpret_cast<int16_t&>(TestModel::g_control[0]);
    case kSimInt32:
        return reinterpret_cast<int32_t&>(TestModel::g_control[0]);
    default:
        return reinterpret_cast<int64_t&>(TestModel::g_control[0]);
    }
}

class ControlStore : public ::testing::TestWithParam<StoreCase>
{
protected:
    // Runs before every row, so no case depends on what an earlier one stored.
    void SetUp() override { TestModel::Reset(); }
};

TEST_P(ControlStore, writesTheValueConvertedToTheVariableType)
{
    const StoreCase c = GetParam();
    // The value travels as a float whatever the target type is, so the conversion under test
    // happens inside the call. The returned address must be the control's own storage, which the
    // checks below then read directly.
    void* address = Sim_GetControlDataPointer(TestModel::kControlId, 0, true, c.type, c.value);
    EXPECT_EQ(address, TestModel::g_control);
    if (c.type == kSimFloat32)
        EXPECT_EQ(reinterpret_cast<float&>(TestModel::g_control[0]), float(c.expectedFloat));
    else if (c.type == kSimFloat64)
        EXPECT_EQ(reinterpret_cast<double&>(TestModel::g_control[0]), c.expectedFloat);
    else
        EXPECT_EQ(StoredInteger(c.type), c.expected);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// In-range values are cut toward zero: -2.7 gives -2, 2.9 gives 2, and -127.9 still fits int8 as
// -127. 3e9f is exactly 3000000000, so it fits int64 but saturates int32 at 2147483647. The
// float64 row expects double(0.1f) rather than 0.1, because the value has already been rounded to
// float and the comparison is exact.
INSTANTIATE_TEST_SUITE_P(Types, ControlStore,
    ::testing::Values(StoreCase { kSimFloat32, 1.25f, 0, 1.25 },
        StoreCase { kSimFloat64, 0.1f, 0, double(0.1f) }, StoreCase { kSimInt32, -2.7f, -2, 0 },
        StoreCase { kSimInt16, 2.9f, 2, 0 }, StoreCase { kSimInt8, -127.9f, -127, 0 },
        StoreCase { kSimInt64, 3e9f, 3000000000, 0 },
        // Out of range saturates at the type's limits; NaN stores 0.
        StoreCase { kSimInt32, 3e9f, INT32_MAX, 0 }, StoreCase { kSimInt32, -3e9f, INT32_MIN, 0 },
        StoreCase { kSimInt32, kInf, INT32_MAX, 0 }, StoreCase { kSimInt32, kNaN, 0, 0 },
        StoreCase { kSimInt16, 40000.0f, INT16_MAX, 0 },
        StoreCase { kSimInt16, -1e6f, INT16_MIN, 0 }, StoreCase { kSimInt8, 300.0f, INT8_MAX, 0 },
        StoreCase { kSimInt8, -kInf, INT8_MIN, 0 }, StoreCase { kSimInt64, 1e19f, INT64_MAX, 0 },
        StoreCase { kSimInt64, -1e19f, INT64_MIN, 0 }, StoreCase { kSimInt64, kNaN, 0, 0 }));

TEST(ControlDataPointer, noTypeUnknownTypeAndReadOnlyStoreNothingButGiveTheAddress)
{
    TestModel::Reset();
    // A non-zero fill pattern makes a stray store visible: writing 9 in any of the tested types
    // would change at least one byte.
    std::memset(TestModel::g_control, 0x5a, sizeof TestModel::g_control);
    // Here the write flag is on and only the type is unusable; the call after the loop turns it
    // round, with a usable type and the flag off. Each reason for not storing is thus tested
    // alone.
    for (int type : { int(kSimNoType), 0, 2, 10, -1 })
        EXPECT_EQ(Sim_GetControlDataPointer(TestModel::kControlId, 0, true, type, 9.0f),
            TestModel::g_control);
    EXPECT_EQ(Sim_GetControlDataPointer(TestModel::kControlId, 0, false, kSimInt32, 9.0f),
        TestModel::g_control);
    for (unsigned char byte : TestModel::g_control)
        ASSERT_EQ(byte, 0x5a);
}

TEST(ControlDataPointer, unknownVariableGivesNullAndWritesNothing)
{
    TestModel::Reset();
    EXPECT_EQ(
        Sim_GetControlDataPointer(TestModel::kControlId + 1, 0, true, kSimInt32, 9.0f), nullptr);
    // A known id is not enough: instance 1 does not exist, while the same id with instance 0
    // resolves in the next check.
    EXPECT_EQ(Sim_GetControlDataPointer(TestModel::kControlId, 1, true, kSimInt32, 9.0f), nullptr);
    EXPECT_EQ(GetRootClassInstCtrlDispDataPointer(TestModel::kControlId, 0), TestModel::g_control);
}

TEST(PlotWindowPointer, handsTargetAndKindToTheModel)
{
    TestModel::Reset();
    int target = 0;
    // The target is only compared by address. All the integers differ, so a kind taken from the
    // wrong argument would fail the test.
    Sim_SetPlotWindowPointer(11, 2, &target, 4);
    EXPECT_EQ(TestModel::g_plotTarget, &target);
    EXPECT_EQ(TestModel::g_plotKind, 4);
}

// Each stored pointer, called the way model code calls it, and the harness callback number it
// must reach.
struct RegistryCase
{
    // The value the harness callback leaves in m_lastCallback when it is reached.
    int number;
    std::function<void()> call;
};

std::vector<RegistryCase> RegistryCases()
{
    // Lambdas that need a buffer capture b by value, so each owns a copy that outlives this
    // function; a reference would dangle once the table is returned. They are mutable because the
    // callbacks take a writable pointer.
    unsigned char b[4] = {};
    // Each lambda reads its global pointer when it is called, not when the table is built, so it
    // reaches whatever is registered at that moment.
    return {
        { 1, [] { Sim_PreSimFunc(); } },
        { 2, [] { Sim_PostSimFunc(); } },
        { 3, [] { Sim_TimeStepStartFunc(); } },
        { 4, [] { Sim_TimeStepEndFunc(); } },
        { 5, [] { Sim_PlotStepFunc(); } },
        { 6, [] { UpdatePlotData(1, 2, nullptr, 3, nullptr); } },
        { 7, [b]() mutable { Sim_GetImgData("x", b, 1, 1, 0); } },
        { 8, [] { Sim_GetElapsedTime(false, false); } },
        { 9, [] { Sim_LoadFromElementDataBase(1, 2, 3, nullptr, nullptr, nullptr, nullptr); } },
        { 10,
            [] {
                Sim_LoadFromArrayDataBase(1, 2, 3, nullptr, nullptr, nullptr, nullptr, nullptr);
            } },
        { 11, [] { Sim_DisplayMsg("m", 0, 0, 0); } },
        { 12, [] { Sim_ExprEvalToInt("1"); } },
        { 13, [] { Sim_ExprEvalToFloat("1"); } },
        { 14, [b]() mutable { Sim_GetCamData(0, b, 4); } },
        { 15, [b]() mutable { Sim_GetAudSrcData(b, 4); } },
        { 16, [b]() mutable { Sim_SetAudSinkData(b, 4); } },
        { 17, [] { Sim_GetAVFileStart(1); } },
        { 18, [] { Sim_GetAVFileStop(1); } },
        { 19, [b]() mutable { Sim_GetAVFileVideo(1, b, 4); } },
        { 20, [b]() mutable { Sim_GetAVFileAudio(1, b, 4); } },
        { 21, [] { Sim_ChildProcInit("p", "d", ';', "a", "e", false); } },
        { 22, [] { Sim_ChildProcStart(nullptr, 0, false); } },
        { 23, [] { Sim_ChildProcState(nullptr); } },
        { 24, [] { Sim_ChildProcReadStdout(nullptr, nullptr, 0); } },
        { 25, [] { Sim_ChildProcReadStderr(nullptr, nullptr, 0); } },
        { 26, [] { Sim_ChildProcDelete(nullptr); } },
        { 27,
            [] {
                float out[3];
                Sim_GetSensorData(0, out);
            } },
        { 28,
            [] {
                Sim_SetScene2DData(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr);
            } },
        { 29,
            [] {
                int status = 0;
                Sim_SetTTSData(1, 0, 0, 0, nullptr, &status);
            } },
        { 30, [] { Sim_GetLocalIPs(nullptr, 0, false, false, false); } },
        { 31, [] { Sim_ProcessSms(nullptr, 0, nullptr, 0); } },
        { 32, [] { Sim_ProcessSerial(nullptr, 0, false, 0); } },
        { 33, [] { Sim_ProcessBle(nullptr, 0, nullptr, 0, nullptr, 0, 0); } },
    };
}

TEST(CallbackRegistry, everySetterStoresIntoItsOwnPointer)
{
    ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(harness.RegisterCallbacks(RTLD_DEFAULT));
    const auto cases = RegistryCases();
    // Ties the table to the harness: a callback added there without a row here stops the test.
    ASSERT_EQ(int(cases.size()), ModelBridgeHarness::kCallbackCount);
    for (const RegistryCase& c : cases) {
        // No row has number 0, so a call that reaches no callback cannot pass on the number left
        // by the row before.
        harness.m_lastCallback = 0;
        c.call();
        EXPECT_EQ(harness.m_lastCallback.load(), c.number);
    }
    // The harness is local to this test, so the global pointers are taken off its callbacks before
    // it is destroyed.
    harness.UnregisterCallbacks(RTLD_DEFAULT);
}

TEST(CallbackRegistry, nullLeavesTheRuntimesOwnPointersCallable)
{
    ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(harness.UnregisterCallbacks(RTLD_DEFAULT));
    // The list copies the pointers after unregistering, so the loop calls the runtime's own
    // functions.
    for (SimHookFunc hook : { Sim_PreSimFunc, Sim_PostSimFunc, Sim_TimeStepStartFunc,
             Sim_TimeStepEndFunc, Sim_PlotStepFunc }) {
        ASSERT_NE(hook, nullptr);
        hook();
    }
    ASSERT_NE(Sim_DisplayMsg, nullptr);
    Sim_DisplayMsg("dropped", 3, 0, 0);
    ASSERT_NE(Sim_GetElapsedTime, nullptr);
    // Still 0 after all the calls above, which shows that none of them reached the harness.
    EXPECT_EQ(harness.m_lastCallback.load(), 0);
}

TEST(CallbackRegistry, unregisteredRuntimeCallbacks_modelStillRunsPacedPausesAndExits)
{
    ModelBridgeHarness harness(SimApi::Resolve(RTLD_DEFAULT));
    ASSERT_TRUE(harness.UnregisterCallbacks(RTLD_DEFAULT));
    TestModel::Reset();
    Sim_Initialize(0, 1, 0, 10000, nullptr, nullptr, nullptr, 1.0);
    // Taken before Sim_Run, so the measured time covers the whole run and the upper bound below
    // cannot come out too small.
    const Clock::time_point start = Clock::now();
    Sim_Run();
    // Counts the model's own run calls, since the harness hooks are not registered here. Twenty
    // steps of 100 units of 10 microseconds make 20 ms of model time.
    ASSERT_TRUE(WaitUntil([] { return TestModel::g_runCalls.load() >= 20; }));
    // Model time stands still from here on, so it can be read after the elapsed time without
    // growing in between.
    Sim_Pause();
    // The fallback run clock follows real time: no more model time than time has passed.
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
    // (Each step may start 1 microsecond ahead and then adds 1 ms.)
    EXPECT_LE(double(g_run_para.model_time.load()) * 10000.0, double(elapsed.count()) + 1001000.0);
    Sim_Stop();
    // The second initialize call shows that the next run has been prepared. Exit then ends that
    // one as well, which gives two post-run calls: one from the stop and one from the exit.
    ASSERT_TRUE(WaitUntil([] { return TestModel::g_initializeCalls.load() == 2; }));
    Sim_Exit();
    EXPECT_EQ(TestModel::g_postRunCalls.load(), 2);
}

TEST(RtClkTicks, standStillWhilePausingAndLeaveTheWholePauseOut)
{
    Sim_RtClkTicksReset();
    const Clock::time_point before = Clock::now();
    const uint64_t running = Sim_RtClkTicks(0, false);
    // The first of these calls begins the pause; repeating it must neither advance the ticks nor
    // start the pause afresh.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sim_RtClkTicks(running, true), running);
    // Read after the pause has begun, just as pauseEnding is read before it ends, so the stretch
    // between them is certainly paused. With 310 ms around all the calls and 300 ms of certain
    // pause, at most 10 ms may be counted.
    const Clock::time_point pauseBegun = Clock::now();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Sim_RtClkTicks(running, true), running);
    const Clock::time_point pauseEnding = Clock::now();
    const uint64_t resumed = Sim_RtClkTicks(running, false);
    const Clock::time_point after = Clock::now();

    // What may be counted: the time around the calls, never the stretch certainly paused.
    const auto micros = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    };
    // Ticks are microseconds and must not run backwards on resuming. The 2 added to the bound
    // absorbs the rounding down to whole microseconds.
    EXPECT_GE(resumed, running);
    EXPECT_LE(
        int64_t(resumed - running), micros(after - before) - micros(pauseEnding - pauseBegun) + 2);
}

TEST(RtClkTicks, resetStartsAgainFromZeroAndForgetsAPendingPause)
{
    Sim_RtClkTicksReset();
    std::this_thread::sleep_for(5ms);
    // Leaves a pause open on purpose, for the reset to discard.
    Sim_RtClkTicks(0, true);
    std::this_thread::sleep_for(5ms);
    // Read before the reset, so the ticks counted since then cannot exceed the time measured. If
    // the earlier sleeps were still counted, some 5000 ticks or more would stand against a far
    // shorter interval.
    const Clock::time_point before = Clock::now();
    Sim_RtClkTicksReset();
    const uint64_t ticks = Sim_RtClkTicks(0, false);
    const auto since = Clock::now() - before;
    EXPECT_LE(int64_t(ticks), std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

class BlkThreadCopy : public ::testing::TestWithParam<int>
{
};

TEST_P(BlkThreadCopy, copiesAndAssignsExactlyNElements)
{
    const int n = GetParam();
    // Sources count up from 1, so -1 in a target can only mean an untouched element. With n = 5,
    // elements 0 to 4 become 1 to 5 and the other five stay -1.
    std::vector<float> src32(10), dst32(10, -1.0f);
    std::vector<double> src64(10), dst64(10, -1.0);
    std::iota(src32.begin(), src32.end(), 1.0f);
    std::iota(src64.begin(), src64.end(), 1.0);
    Sim_BlkThread_Copy32(dst32.data(), src32.data(), n);
    Sim_BlkThread_Copy64(dst64.data(), src64.data(), n);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(dst32[i], i < n ? src32[i] : -1.0f) << i;
        EXPECT_EQ(dst64[i], i < n ? src64[i] : -1.0) << i;
    }
    std::vector<float> fill32(10, -1.0f);
    std::vector<double> fill64(10, -1.0);
    Sim_BlkThread_Assign32(fill32.data(), 7.5f, n);
    Sim_BlkThread_Assign64(fill64.data(), 2.5, n);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(fill32[i], i < n ? 7.5f : -1.0f) << i;
        EXPECT_EQ(fill64[i], i < n ? 2.5 : -1.0) << i;
    }
}

// Negative and zero counts must leave the target alone, and 10 fills the buffer to its very end.
INSTANTIATE_TEST_SUITE_P(Counts, BlkThreadCopy, ::testing::Values(-3, 0, 1, 2, 5, 9, 10));

TEST(BlkThread, runsTasksInlineAndReportsThePoolFree)
{
    int calls = 0;
    // The counter is read straight after the call with no waiting, which works only because the
    // task has finished on the calling thread by the time the call returns 1.
    EXPECT_EQ(Sim_BlkThread_Run([](void* arg) { ++*static_cast<int*>(arg); }, &calls, 0), 1);
    EXPECT_EQ(calls, 1);
    // No thread is ever on offer, yet nothing is busy either: any-free is false while all-free is
    // true, so one cannot be derived from the other.
    EXPECT_FALSE(Sim_BlkThread_IsAnyFree(0));
    EXPECT_FALSE(Sim_BlkThread_IsAnyFree(1));
    EXPECT_TRUE(Sim_BlkThread_IsAllFree());
}

} // namespace
