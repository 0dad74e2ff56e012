// The shipped model runtime library, loaded as the application loads it.
#include "ModelBridgeHarness.h"
#include "ThreadTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// RTLD_LOCAL keeps the library's symbols out of the global scope, so the tests reach them through
// the handle. RTLD_NOW makes an unresolved symbol fail here and not in the middle of a run.
void* Load()
{
    return dlopen(BRIVAK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}

// Closes the library with the model still running, without calling stop or exit first. The harness
// outlives the library, so its entry points must not be called after dlclose.
TEST(BrivakLibrary, unloadWhileRunning_endsTheRunAndTheModelThreadFirst)
{
    void* library = Load();
    ASSERT_NE(library, nullptr) << dlerror();
    ModelBridgeHarness harness(SimApi::Resolve(library));
    ASSERT_TRUE(harness.Api().IsComplete());
    ASSERT_TRUE(harness.RegisterCallbacks(library));
    SIM_PANEL_PARAM para;
    harness.Initialize(para, nullptr, "deploy", "project");
    harness.Api().run();
    ASSERT_TRUE(WaitUntil([&] { return harness.m_stepStartCalls.load() >= 10; }));
    ASSERT_TRUE(harness.Api().isRunning());
    const int threadsWhileRunning = ThreadCount();

    ASSERT_EQ(dlclose(library), 0);
    // RTLD_NOLOAD loads nothing and returns a handle only if the library is still resident, so
    // null proves the unload.
    EXPECT_EQ(dlopen(BRIVAK_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
    EXPECT_EQ(harness.m_postSimCalls.load(), 1);
    // The kernel lists a joined thread a little longer.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= threadsWhileRunning - 1; }));
    // A thread that had survived would keep counting steps during the pause.
    const int steps = harness.m_stepStartCalls.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(harness.m_stepStartCalls.load(), steps);
}

TEST(BrivakLibrary, loadedAgain_startsFreshAndExits)
{
    for (int round = 0; round < 2; ++round) {
        void* library = Load();
        ASSERT_NE(library, nullptr) << dlerror();
        ModelBridgeHarness harness(SimApi::Resolve(library));
        ASSERT_TRUE(harness.RegisterCallbacks(library));
        EXPECT_TRUE(harness.Api().isStopped());
        // The second round must see the same starting values, which shows that no state survived
        // the unload.
        EXPECT_EQ(harness.Api().currentTimeStep(), -10000);
        harness.Initialize(SIM_PANEL_PARAM {}, nullptr, nullptr, nullptr);
        EXPECT_EQ(harness.m_preSimCalls.load(), 1);
        // Exit without any run must still give one post-sim call.
        harness.Api().exit();
        EXPECT_EQ(harness.m_postSimCalls.load(), 1);
        ASSERT_EQ(dlclose(library), 0);
    }
}

} // namespace
