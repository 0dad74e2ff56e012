#include "WindowTestSupport.h"
#include "app/bridge/ModelBridge.h"
#include "app/core/PlotData.h"
#include "app/views/PanelViews.h"
#include "examples/oscillator/model/OscillatorModel.h"

namespace {

using ExampleModel = WindowFixture;

// Runs with the example's own model runtime (the test's library path puts it first).
TEST_F(ExampleModel, plotSamples_reachTheChannelInNanoseconds)
{
    CopyExample();
    Tavrel& window = Open();
    ASSERT_NE(SimGetControlDataPointer(OscillatorModel::kPositionId, 0, false, 3), nullptr)
        << "the oscillator model is not the one loaded";

    // A channel as panel building makes it for the plot block's first element.
    auto* channel = new PlotData(window.RunParameters(), 1);
    channel->Initialize(OscillatorModel::kPlotId, "a", "b", "Position", "m", 2, 0, 0);
    window.Views().PlotChannels().append(channel);

    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] {
        channel->TakeBusy();
        const uint64_t count = channel->m_values->GetCount();
        channel->ReleaseBusy();
        return count >= 50;
    }));
    window.StopSimulationAct();

    channel->TakeBusy();
    // One sample per model step of 1 ms, starting at model time 0.
    EXPECT_EQ(channel->m_times->GetAt(0), 0u);
    for (uint64_t i = 1; i < 50; ++i)
        ASSERT_EQ(channel->m_times->GetAt(i) - channel->m_times->GetAt(i - 1), 1000000u) << i;
    EXPECT_NEAR(channel->m_values->GetAt(0), 1.0f, 1e-3f); // released from 1 m
    EXPECT_LT(channel->m_values->GetAt(49), channel->m_values->GetAt(0));
    channel->ReleaseBusy();
}

TEST_F(ExampleModel, controlDefaults_areWrittenIntoTheModel)
{
    CopyExample();
    Open();
    auto* damping
        = static_cast<float*>(SimGetControlDataPointer(OscillatorModel::kDampingId, 2.5f, true, 3));
    ASSERT_NE(damping, nullptr);
    EXPECT_FLOAT_EQ(*damping, 2.5f);
}

} // namespace
