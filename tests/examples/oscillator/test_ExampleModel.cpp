#include "WindowTestSupport.h"
#include "app/bridge/ModelBridge.h"
#include "app/core/PlotData.h"
#include "app/views/ControlWindow.h"
#include "app/views/PanelViews.h"
#include "app/views/controls/BaseControl.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlRecords.h"
#include "examples/oscillator/model/OscillatorModel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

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

float* ModelVariable(uint32_t id)
{
    return static_cast<float*>(SimGetControlDataPointer(id, 0, false, 3));
}

// The model thread writes its outputs while the test reads them: one atomic load each.
float Read(const float* variable)
{
    float value;
    __atomic_load(variable, &value, __ATOMIC_RELAXED);
    return value;
}

ControlData* RecordOf(Tavrel& window, uint32_t id)
{
    for (ControlData* record : window.Views().Controls().Records())
        if (record->m_blockId == int32_t(id))
            return record;
    return nullptr;
}

TEST_F(ExampleModel, panelHasItsControlWindowsAndTheMessageTabLast)
{
    CopyExample();
    Tavrel& window = Open();
    ASSERT_EQ(window.TabWidget()->count(), 2);
    EXPECT_EQ(window.TabWidget()->tabText(1), "Msg Wnd");
    auto* group = qobject_cast<QMdiArea*>(window.TabWidget()->widget(0));
    ASSERT_NE(group, nullptr);
    QStringList titles;
    for (QMdiSubWindow* frame : group->subWindowList()) {
        auto* controls = qobject_cast<ControlWindow*>(frame->widget());
        ASSERT_NE(controls, nullptr);
        EXPECT_EQ(controls->wnd_class, 0);
        titles << controls->windowTitle();
    }
    EXPECT_EQ(titles, QStringList({ "Drive", "Inputs" }));
    // The time plotter comes with its own view family; until then it is named once.
    EXPECT_EQ(MessageText().count("Time plotter sub-window of the panel configuration: not "
                                  "available yet"),
        1);
}

TEST_F(ExampleModel, everyControlIsBoundToItsVariable_andMovingOneChangesTheRunningModel)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));

    QSet<int> kinds;
    for (ControlData* record : window.Views().Controls().Records()) {
        kinds.insert(record->m_blockType);
        EXPECT_EQ(record->ModelPointer(), ModelVariable(uint32_t(record->m_blockId)))
            << record->m_name.toStdString();
        EXPECT_NE(record->ModelPointer(), nullptr) << record->m_name.toStdString();
    }
    EXPECT_TRUE(
        kinds.contains(51) && kinds.contains(52) && kinds.contains(53) && kinds.contains(54));
    // The reset wrote every input control's default into the model.
    EXPECT_EQ(*ModelVariable(OscillatorModel::kDriveFrequencyId), 3.0f);
    EXPECT_EQ(*ModelVariable(OscillatorModel::kDriveOnId), 1.0f);

    // The model runs: its position moves.
    const float* position = ModelVariable(OscillatorModel::kPositionId);
    const float start = Read(position);
    ASSERT_TRUE(WaitFor([&] { return Read(position) != start; }));

    BaseControl* amplitude = RecordOf(window, OscillatorModel::kDriveId)->m_widget;
    ASSERT_NE(amplitude, nullptr);
    QTest::mouseClick(amplitude->findChild<QPushButton*>("inc_pb"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(*ModelVariable(OscillatorModel::kDriveId), 1.1f);

    BaseControl* driveSwitch = RecordOf(window, OscillatorModel::kDriveOnId)->m_widget;
    auto* off = driveSwitch->findChild<QRadioButton*>("off_pb");
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2));
    EXPECT_EQ(*ModelVariable(OscillatorModel::kDriveOnId), 0.0f);

    auto* kick = RecordOf(window, OscillatorModel::kKickId)->m_widget->findChild<QPushButton*>();
    QTest::mousePress(kick, Qt::LeftButton);
    EXPECT_EQ(*ModelVariable(OscillatorModel::kKickId), 20.0f);
    QTest::mouseRelease(kick, Qt::LeftButton);
    EXPECT_EQ(*ModelVariable(OscillatorModel::kKickId), 0.0f);
    EXPECT_TRUE(SimIsRunning());
    window.StopSimulationAct();
}

uint64_t SampleCount(PlotData& channel)
{
    channel.TakeBusy();
    const uint64_t count = channel.m_values->GetCount();
    channel.ReleaseBusy();
    return count;
}

// The model outlives a window in the process: a later window's run must not feed the plot
// channels of one that has closed.
TEST_F(ExampleModel, closedWindowsChannel_getsNoSampleFromTheNextWindowsRun)
{
    CopyExample();
    Tavrel& first = Open();
    auto* channel = new PlotData(first.RunParameters(), 1);
    channel->Initialize(OscillatorModel::kPlotId, "a", "b", "Position", "m", 2, 0, 0);
    first.Views().PlotChannels().append(channel);
    first.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return SampleCount(*channel) >= 10; }));
    first.close();
    // The closed window gives the channel to the test, which keeps it alive to look at it.
    std::unique_ptr<PlotData> kept(channel);
    first.Views().PlotChannels().removeOne(channel);
    m_window.reset();
    const uint64_t samples = SampleCount(*kept);

    Tavrel& second = Open();
    second.RunSimulationAct();
    const float* position
        = static_cast<float*>(SimGetControlDataPointer(OscillatorModel::kPositionId, 0, false, 3));
    ASSERT_NE(position, nullptr);
    const float start = *position;
    ASSERT_TRUE(WaitFor([&] { return *position != start; }));
    QThread::msleep(50);
    second.StopSimulationAct();
    EXPECT_EQ(SampleCount(*kept), samples);
}

} // namespace
