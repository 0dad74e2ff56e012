#include "SoundServer.h"
#include "WindowTestSupport.h"
#include "app/bridge/ModelBridge.h"
#include "app/core/PlotData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/camera/CameraService.h"
#include "app/devices/mediafile/MediaFileService.h"
#include "app/views/ControlWindow.h"
#include "app/views/PanelViews.h"
#include "app/views/controls/BaseControl.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/images/ImageFamily.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dEntities.h"
#include "app/views/plots/Plot3dRuntime.h"
#include "app/views/plots/Plot3dSurface.h"
#include "app/views/plots/Plot3dWgt.h"
#include "app/views/plots/Plot3dWindow.h"
#include "app/views/plots/PlotFamily.h"
#include "app/views/plotter/PlotterFamily.h"
#include "app/views/plotter/PlotterItem.h"
#include "app/views/plotter/PlotterScene.h"
#include "app/views/plotter/PlotterView.h"
#include "app/views/plotter/PlotterWindow.h"
#include "app/views/tables/TableFamily.h"
#include "app/views/tables/TableWgt.h"
#include "app/views/tables/TableWidget.h"
#include "app/views/tables/TableWindow.h"
#include "app/views/text/TextFamily.h"
#include "app/views/text/TextWgt.h"
#include "app/views/text/TextWindow.h"
#include "examples/oscillator/model/AudioDemo.h"
#include "examples/oscillator/model/DevicesDemo.h"
#include "examples/oscillator/model/OscillatorModel.h"
#include "examples/oscillator/model/SerialDemo.h"
#include "examples/oscillator/model/SmsDemo.h"
#include "platform/LinuxSerialDevice.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <Qt3DCore/QEntity>
#include <cmath>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using ExampleModel = WindowFixture;

// The example's audio devices on a private sound server whose microphone is its speaker's
// monitor, started before the first window of the process (its audio back-end looks for a
// server once); a machine without one runs the cases without audio devices.
class SoundEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (SoundTest::PulseServer::Shared().IsRunning())
            SoundTest::RunHelper("pactl",
                { "set-default-source", QString(SoundTest::PulseServer::kSpeaker) + ".monitor" });
    }
};
testing::Environment* const g_sound = testing::AddGlobalTestEnvironment(new SoundEnvironment);

// Runs with the example's own model runtime (the test's library path puts it first).
TEST_F(ExampleModel, plotSamples_reachTheChannelInNanoseconds)
{
    CopyExample();
    Tavrel& window = Open();
    ASSERT_NE(SimGetControlDataPointer(OscillatorModel::kPositionId, 0, false, 3), nullptr)
        << "the oscillator model is not the one loaded";

    // A channel as panel building makes it for the position plot block.
    auto* channel = new PlotData(window.RunParameters(), 1);
    channel->Initialize(OscillatorModel::kPositionPlotId, "a", "b", "Position", "m", 2, 0, 0);
    window.Views().Plotter().Channels().append(channel);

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

float ReadModel(uint32_t id)
{
    return Read(ModelVariable(id));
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
    ASSERT_EQ(window.TabWidget()->count(), 9);
    EXPECT_EQ(window.TabWidget()->tabText(0), "Oscillator");
    EXPECT_EQ(window.TabWidget()->tabText(1), "Inputs");
    EXPECT_EQ(window.TabWidget()->tabText(2), "Data");
    EXPECT_EQ(window.TabWidget()->tabText(3), "Plots");
    EXPECT_EQ(window.TabWidget()->tabText(4), "Links");
    EXPECT_EQ(window.TabWidget()->tabText(5), "Sensors");
    EXPECT_EQ(window.TabWidget()->tabText(6), "Devices");
    EXPECT_EQ(window.TabWidget()->tabText(7), "Scene");
    EXPECT_EQ(window.TabWidget()->tabText(8), "Msg Wnd");
    auto* group = qobject_cast<QMdiArea*>(window.TabWidget()->widget(0));
    ASSERT_NE(group, nullptr);
    QStringList titles;
    QList<int> classes;
    PlotterWindow* plotter = nullptr;
    for (QMdiSubWindow* frame : group->subWindowList(QMdiArea::CreationOrder)) {
        auto* sub = qobject_cast<BaseSubWindow*>(frame->widget());
        ASSERT_NE(sub, nullptr);
        if (auto* window = qobject_cast<PlotterWindow*>(sub))
            plotter = window;
        classes << sub->wnd_class;
        titles << sub->windowTitle();
    }
    // The drive's controls, the time plot and the model's terminal.
    EXPECT_EQ(titles, QStringList({ "Drive", "Motion", "Console - Terminal" }));
    EXPECT_EQ(classes,
        (QList<int> { BaseSubWindow::kControlWindow, BaseSubWindow::kPlotterWindow,
            BaseSubWindow::kTextWindow }));
    ASSERT_NE(plotter, nullptr);
    QStringList names;
    for (const PlotData* channel : plotter->Channels())
        names << channel->m_text3 + "(" + channel->m_text4 + ")";
    EXPECT_EQ(names, QStringList({ "Drive(N)", "Position(m)", "Velocity(m/s)" }));
}

// The example as a new user first sees it: the main window fills the screen the screenshots use
// (1280 x 800, as the launcher gives it the available screen before it shows). On every tab the
// sub-windows keep their own size, lie inside the tab and cover no other.
struct TabCase
{
    const char* name;
    int tab;
    int windows;
};

std::string Text(const QRect& r)
{
    return QString("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class ExampleLayout : public WindowFixture, public testing::WithParamInterface<TabCase>
{
};

TEST_P(ExampleLayout, subWindowsFitTheTabAndCoverNoOther)
{
    CopyExample();
    Tavrel& window = Open(QRect(0, 0, 1280, 800));
    window.TabWidget()->setCurrentIndex(GetParam().tab);
    ASSERT_EQ(window.TabWidget()->tabText(GetParam().tab), GetParam().name);
    auto* area = qobject_cast<QMdiArea*>(window.TabWidget()->widget(GetParam().tab));
    ASSERT_NE(area, nullptr);
    QTest::qWait(20);
    const QList<QMdiSubWindow*> frames = area->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(frames.size(), GetParam().windows);
    const QRect inside = area->viewport()->rect();
    for (int i = 0; i < frames.size(); ++i) {
        const QRect here = frames[i]->geometry();
        EXPECT_EQ(here.size(), frames[i]->sizeHint()) << qPrintable(frames[i]->windowTitle());
        EXPECT_TRUE(inside.contains(here)) << qPrintable(frames[i]->windowTitle());
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(here.intersects(frames[j]->geometry()))
                << qPrintable(frames[i]->windowTitle()) << " " << Text(here) << " covers "
                << qPrintable(frames[j]->windowTitle()) << " " << Text(frames[j]->geometry())
                << " in " << Text(inside);
    }
}

INSTANTIATE_TEST_SUITE_P(Tabs, ExampleLayout,
    testing::Values(TabCase { "Oscillator", 0, 3 }, TabCase { "Inputs", 1, 2 },
        TabCase { "Data", 2, 2 }, TabCase { "Plots", 3, 2 }, TabCase { "Links", 4, 4 },
        TabCase { "Sensors", 5, 2 }, TabCase { "Devices", 6, 4 }, TabCase { "Scene", 7, 2 }),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// The example's plotter window shows the model's drive, position and velocity live.
TEST_F(ExampleModel, plotterWindowChannels_fillWhileTheModelRuns)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    const QList<PlotData*>& channels = window.Views().Plotter().Channels();
    ASSERT_EQ(channels.size(), 3);
    ASSERT_TRUE(WaitFor([&] {
        for (PlotData* channel : channels) {
            // The model appends while it runs: the rings are read under the busy flag.
            channel->TakeBusy();
            const uint64_t size = channel->GetActualSize();
            channel->ReleaseBusy();
            if (size < 50)
                return false;
        }
        return true;
    }));
    window.StopSimulationAct();
    auto* plotter = static_cast<PlotterWindow*>(channels[0]->m_windowRef);
    ASSERT_NE(plotter, nullptr);
    QTest::qWait(2 * plotter->RefreshTimer()->interval() + 20);
    // The curve runs from the first sample to the latest bucket (a bucket is about a pixel of
    // the run's whole time axis, so the first samples of a run share a few points).
    for (QGraphicsItem* item : plotter->Views().first()->Scene()->items()) {
        auto* curve = static_cast<PlotterItem*>(item);
        double first = -1, last = -1;
        curve->GetVisibleRange_X(first, last);
        EXPECT_GE(first, 0.0);
        EXPECT_GT(last, first);
        EXPECT_GE(curve->path().elementCount(), 2);
    }
}

uint64_t PointCount(Plot2dWindow& window)
{
    std::lock_guard<std::mutex> lock(window.DataLock());
    return window.DataSets()[0]->points.GetCount();
}

uint64_t PointCount(Plot3dWindow& window)
{
    std::lock_guard<std::mutex> lock(window.DataLock());
    return window.DataSets()[0]->points.GetCount();
}

// The Plots tab: the phase portrait (position, velocity) every step and the orbit in centimetres
// every tenth step, both starting where the mass is released, at 1 m and at rest (k = 40 N/m,
// m = 1 kg).
TEST_F(ExampleModel, phaseAndOrbitPlots_getTheModelsSamples)
{
    CopyExample();
    Tavrel& window = Open();
    PanelViews& views = window.Views();
    ASSERT_EQ(views.Plots().Plot2dWindows().size(), 1);
    ASSERT_EQ(views.Plots().Plot3dWindows().size(), 1);
    Plot2dWindow& phase = *views.Plots().Plot2dWindows()[0];
    Plot3dWindow& orbit = *views.Plots().Plot3dWindows()[0];
    EXPECT_EQ(phase.windowTitle(), "Phase");
    EXPECT_EQ(orbit.windowTitle(), "Orbit");
    window.TabWidget()->setCurrentIndex(3);
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return PointCount(phase) >= 50 && PointCount(orbit) >= 5; }));
    window.UpdateUIAct(); // the refresh of a running model places the samples
    window.StopSimulationAct();

    {
        std::lock_guard<std::mutex> lock(phase.DataLock());
        const CirArrayP& points = phase.DataSets()[0]->points;
        const auto* first = static_cast<const PLOT2D_POINT_STRUCT*>(points.GetAt(0));
        const auto* second = static_cast<const PLOT2D_POINT_STRUCT*>(points.GetAt(1));
        EXPECT_NEAR(first->x, 1.0f, 1e-3f);
        EXPECT_NEAR(first->y, 0.0f, 0.1f);
        EXPECT_EQ(second->time - first->time, 1000000u); // one step of 1 ms
    }
    std::lock_guard<std::mutex> lock(orbit.DataLock());
    const CirArrayP& points = orbit.DataSets()[0]->points;
    const auto* first = static_cast<const PLOT3D_POINT_STRUCT*>(points.GetAt(0));
    const auto* second = static_cast<const PLOT3D_POINT_STRUCT*>(points.GetAt(1));
    // The first stored sample is the tenth step's: 10 ms into a swing of sqrt(40) rad/s.
    EXPECT_NEAR(first->x, 100.0f, 0.5f);
    EXPECT_NEAR(first->y, -100.0 * std::sin(std::sqrt(40.0) * 0.01), 0.5);
    EXPECT_EQ(second->time - first->time, 10000000u); // every tenth step
    // The view placed the sample: its sphere shows.
    EXPECT_TRUE(orbit.View()->SphereShown(0, first->slot));
    if (!Plot3dRuntime::CanRender())
        EXPECT_EQ(orbit.View()->Window3d(), nullptr) << "a notice stands in for the scene";
}

TEST_F(ExampleModel, dataWindowsShowTheRunningModel_andTheTerminalAnswers)
{
    CopyExample();
    Tavrel& window = Open();
    PanelViews& views = window.Views();
    // History, then the Links tab's table and the scene's tile colours.
    ASSERT_EQ(views.Tables().Windows().size(), 3);
    // The Data tab's image, then the Devices tab's two.
    ASSERT_EQ(views.Images().Windows().size(), 3);
    // The console, the Links tab's script and its serial echo.
    ASSERT_EQ(views.Texts().Terminals().size(), 3);
    window.TabWidget()->setCurrentIndex(2); // the grid is laid out once it shows
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));

    TableWgt* table = views.Tables().Windows()[0]->Table();
    ASSERT_TRUE(WaitFor([&] {
        const QTableWidgetItem* cell = table->Grid()->item(0, 0);
        return cell && !cell->text().isEmpty();
    }));
    EXPECT_EQ(views.Images().Windows()[0]->InputBlock() != nullptr, true)
        << "the image and its input block are bound";

    TextWgt* terminal = views.Texts().Terminals()[0]->Terminal();
    ASSERT_TRUE(WaitFor([&] { return terminal->plainTextEdit->toPlainText().contains(">t="); }));
    terminal->eb_settext->setText("ping");
    terminal->on_pb_setdata_clicked();
    ASSERT_TRUE(
        WaitFor([&] { return terminal->plainTextEdit->toPlainText().contains(">got: ping"); }));
    window.StopSimulationAct();
}

// The Links tab: the script the model starts shows its lines, and the stand-in BLE helper's
// answers move the table.
TEST_F(ExampleModel, linksTabShowsTheScriptsOutputAndTheHelpersAnswers)
{
    CopyExample();
    Tavrel& window = Open();
    PanelViews& views = window.Views();
    ASSERT_EQ(views.Texts().Terminals().size(), 3); // the console, the script, the serial echo
    ASSERT_EQ(views.Tables().Windows().size(), 3); // History, BLE, then the scene's tiles
    window.TabWidget()->setCurrentIndex(4);
    window.RunSimulationAct();
    TextWgt* script = views.Texts().Terminals()[1]->Terminal();
    ASSERT_TRUE(WaitFor([&] {
        return script->plainTextEdit->toPlainText().contains("links_ticker.sh: line 2 at");
    })) << qPrintable(MessageText());
    TableWgt* ble = views.Tables().Windows()[1]->Table();
    auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = ble->Grid()->item(row, column);
        return item ? item->text().toDouble() : 0.0;
    };
    ASSERT_TRUE(WaitFor([&] { return cell(0, 0) >= 2.0; })) << "the counter comes back";
    const double counter = cell(0, 0);
    ASSERT_TRUE(WaitFor([&] { return cell(0, 0) > counter; })) << "the table moves";
    EXPECT_GE(cell(0, 1), 15.0);
    EXPECT_LE(cell(0, 1), 25.0);
    window.StopSimulationAct();
    EXPECT_FALSE(MessageText().contains("Cannot find process file"));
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
    EXPECT_EQ(ReadModel(OscillatorModel::kDriveFrequencyId), 3.0f);
    EXPECT_EQ(ReadModel(OscillatorModel::kDriveOnId), 1.0f);

    // The model runs: its position moves.
    const float* position = ModelVariable(OscillatorModel::kPositionId);
    const float start = Read(position);
    ASSERT_TRUE(WaitFor([&] { return Read(position) != start; }));

    BaseControl* amplitude = RecordOf(window, OscillatorModel::kDriveId)->m_widget;
    ASSERT_NE(amplitude, nullptr);
    QTest::mouseClick(amplitude->findChild<QPushButton*>("inc_pb"), Qt::LeftButton);
    EXPECT_FLOAT_EQ(ReadModel(OscillatorModel::kDriveId), 1.1f);

    BaseControl* driveSwitch = RecordOf(window, OscillatorModel::kDriveOnId)->m_widget;
    auto* off = driveSwitch->findChild<QRadioButton*>("off_pb");
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2));
    EXPECT_EQ(ReadModel(OscillatorModel::kDriveOnId), 0.0f);

    auto* kick = RecordOf(window, OscillatorModel::kKickId)->m_widget->findChild<QPushButton*>();
    QTest::mousePress(kick, Qt::LeftButton);
    EXPECT_EQ(ReadModel(OscillatorModel::kKickId), 20.0f);
    QTest::mouseRelease(kick, Qt::LeftButton);
    EXPECT_EQ(ReadModel(OscillatorModel::kKickId), 0.0f);
    EXPECT_TRUE(SimIsRunning());
    window.StopSimulationAct();
}

TEST_F(ExampleModel, metersFollowTheModel_andSetValueAndKeysDriveIt)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));

    // The UI cycle shows the outputs: the energy field and the position label change.
    BaseControl* energy = RecordOf(window, OscillatorModel::kEnergyId)->m_widget;
    BaseControl* position = nullptr;
    for (ControlData* record : window.Views().Controls().Records())
        if (record->m_blockType == 104 && !position) // the Inputs tab's, before the later tabs'
            position = record->m_widget;
    ASSERT_NE(energy, nullptr);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Data()->m_blockId, int32_t(OscillatorModel::kPositionId));
    auto* energyField = energy->findChild<QLineEdit*>("eb_val1");
    auto* positionLabel = position->findChild<QLabel*>("label1");
    ASSERT_NE(positionLabel, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !energyField->text().isEmpty(); }));
    const QString firstEnergy = energyField->text();
    const QString firstPosition = positionLabel->text();
    ASSERT_TRUE(WaitFor([&] {
        return energyField->text() != firstEnergy && positionLabel->text() != firstPosition;
    }));

    // The set-value entry writes both offsets at once.
    BaseControl* offsets = RecordOf(window, OscillatorModel::kOffsetsId)->m_widget;
    offsets->findChild<QPlainTextEdit*>("value")->setPlainText("0,2.5\n1,0.75");
    auto* set = offsets->findChild<QPushButton*>("pb_set");
    ASSERT_TRUE(set->isEnabled());
    QTest::mouseClick(set, Qt::LeftButton);
    const float* written = ModelVariable(OscillatorModel::kOffsetsId);
    EXPECT_EQ(Read(&written[0]), 2.5f);
    EXPECT_EQ(Read(&written[1]), 0.75f);

    // Armed, the keyboard control hands the Right arrow (X keysym 0xFF53) to the model.
    BaseControl* keys = RecordOf(window, OscillatorModel::kKeysId)->m_widget;
    QTest::mouseClick(keys->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, 114, 0xFF53, 0);
    QApplication::sendEvent(&window, &press);
    const auto* block = static_cast<const int32_t*>(
        SimGetControlDataPointer(OscillatorModel::kKeysId, 0, false, 7));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[OscillatorModel::kRightKeyWord], 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, 114, 0xFF53, 0);
    QApplication::sendEvent(&window, &release);
    EXPECT_EQ(block[OscillatorModel::kRightKeyWord], 0);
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
    channel->Initialize(OscillatorModel::kPositionPlotId, "a", "b", "Position", "m", 2, 0, 0);
    first.Views().Plotter().Channels().append(channel);
    first.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return SampleCount(*channel) >= 10; }));
    first.close();
    // The closed window gives the channel to the test, which keeps it alive to look at it.
    std::unique_ptr<PlotData> kept(channel);
    first.Views().Plotter().Channels().removeOne(channel);
    m_window.reset();
    const uint64_t samples = SampleCount(*kept);

    Tavrel& second = Open();
    second.RunSimulationAct();
    ASSERT_NE(ModelVariable(OscillatorModel::kPositionId), nullptr);
    const float start = ReadModel(OscillatorModel::kPositionId);
    ASSERT_TRUE(WaitFor([&] { return ReadModel(OscillatorModel::kPositionId) != start; }));
    QThread::msleep(50);
    second.StopSimulationAct();
    EXPECT_EQ(SampleCount(*kept), samples);
}

// Run right after start-up, before the model's first preparation call has reached the GUI
// thread: that late call must not write the defaults into the running model nor reset the
// controls under the user.
TEST_F(ExampleModel, runBeforeTheFirstPreparationArrives_keepsWhatTheUserSet)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(SimIsRunning());
    BaseControl* amplitude = RecordOf(window, OscillatorModel::kDriveId)->m_widget;
    QTest::mouseClick(amplitude->findChild<QPushButton*>("inc_pb"), Qt::LeftButton);
    ASSERT_FLOAT_EQ(ReadModel(OscillatorModel::kDriveId), 1.1f);
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
    EXPECT_FLOAT_EQ(ReadModel(OscillatorModel::kDriveId), 1.1f);
    EXPECT_TRUE(SimIsRunning());
    window.StopSimulationAct();
}

} // namespace

namespace {

// The project's emulated I/O board: the position goes out on its user output and comes back on
// its user input, and the board's quality of service reaches the panel's display.
TEST_F(ExampleModel, emulatedBoard_returnsThePositionAndShowsItsQoS)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
    const float* echo = ModelVariable(OscillatorModel::kBoardPositionId);
    const float* shown = ModelVariable(OscillatorModel::kBoardQosShownId);
    ASSERT_NE(echo, nullptr);
    ASSERT_NE(shown, nullptr);
    // Released from 1 m, the position stays away from 0 for the first moments: the board's
    // input follows it (one exchange behind).
    EXPECT_TRUE(WaitFor([&] { return Read(echo) != 0.0f; }));
    EXPECT_TRUE(WaitFor([&] { return Read(shown) == 1.0f; }));
    EXPECT_LE(std::fabs(Read(echo)), 2.0f);
    bool displayed = false;
    for (ControlData* record : window.Views().Controls().Records())
        displayed |= record->m_blockId == int(OscillatorModel::kBoardQosShownId)
            && record->ModelPointer() == shown;
    EXPECT_TRUE(displayed);
    window.StopSimulationAct();
}

// The devices tab on the private sound server (SoundEnvironment): the tone
// the model plays while the switch is on moves the microphone meter, and the energy's alert (the
// run starts above the threshold) is said once by the speech block's engine (the recording
// engine of the test tree, first on the plugin path).
TEST_F(ExampleModel, toneSwitchMovesTheMicrophoneMeter_andTheEnergyAlertIsSaidOnce)
{
    SoundTest::PulseServer& sound = SoundTest::PulseServer::Shared();
    if (!sound.IsRunning())
        GTEST_SKIP() << "no sound server: " << sound.Why().toStdString();
    qputenv("QORV_TTS_LOG", Path("engine.log").toUtf8());
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));

    const float* level = ModelVariable(AudioDemo::kMicLevelId);
    ASSERT_NE(level, nullptr);
    QTest::qWait(300);
    EXPECT_LT(Read(level), 1.0f);
    BaseControl* tone = RecordOf(window, AudioDemo::kToneOnId)->m_widget;
    auto* on = tone->findChild<QRadioButton*>("on_pb");
    ASSERT_NE(on, nullptr);
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(8, on->height() / 2));
    EXPECT_EQ(ReadModel(AudioDemo::kToneOnId), 1.0f);
    // A quarter of full scale: 25 % on the meter.
    EXPECT_TRUE(WaitFor([&] { return Read(level) > 20.0f; })) << Read(level);
    EXPECT_LT(Read(level), 30.0f);
    auto* off = tone->findChild<QRadioButton*>("off_pb");
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2));
    EXPECT_TRUE(WaitFor([&] { return Read(level) < 2.0f; })) << Read(level);

    const auto said = [&] {
        return CoreTest::ReadFile(Path("engine.log"))
            .count("say " + QByteArray(AudioDemo::kAlertText));
    };
    EXPECT_TRUE(WaitFor([&] { return said() >= 1; }));
    EXPECT_EQ(said(), 1);
    window.StopSimulationAct();
}

// The Devices tab: the camera block finds the virtual camera of the example's settings, and the
// model copies the generated clip's frames (ARGB32) into the image its window shows.
TEST_F(ExampleModel, devicesTab_theClipsFramesReachTheModelsImage)
{
    CopyExample();
    Tavrel& window = Open();
    EXPECT_EQ(window.Devices().Cameras().CameraIndexes(), std::vector<int> { 0 });
    ASSERT_EQ(window.Devices().MediaFiles().ReaderCount(), 1);
    const auto* clip = static_cast<const unsigned char*>(
        SimGetControlDataPointer(DevicesDemo::kClipImageId, 0, false, 9));
    ASSERT_NE(clip, nullptr);
    window.RunSimulationAct();
    // Row 10: the white bar at the left and the blue bar at the right (bytes B, G, R, A).
    const auto pixel = [&](int x, int channel) {
        return __atomic_load_n(
            clip + (10 * DevicesDemo::kWidth + x) * 4 + channel, __ATOMIC_RELAXED);
    };
    EXPECT_TRUE(WaitFor([&] {
        return std::abs(pixel(10, 1) - 191) < 12 && std::abs(pixel(310, 0) - 191) < 12
            && pixel(310, 2) < 20 && pixel(10, 3) == 255;
    }));
    window.StopSimulationAct();
}

} // namespace

namespace {

// The Links tab's serial echo with a pseudo-terminal pair as its USB adapter: what the far end
// writes comes back and shows as a received line, and a line typed into the terminal goes out.
TEST_F(ExampleModel, serialEcho_overAPseudoTerminal)
{
    int far = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&far, &slave, name, nullptr, nullptr), 0);
    termios raw {};
    ::tcgetattr(far, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(far, TCSANOW, &raw);
    LinuxSerialDevice::SetDevicePatterns(name);
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
    ASSERT_TRUE(WaitFor([&] { return ReadModel(SerialDemo::kLinkOpenId) == 1.0f; }));

    ASSERT_EQ(::write(far, "hello\n", 6), 6);
    std::string echoed;
    ASSERT_TRUE(WaitFor([&] {
        char chunk[64];
        pollfd p { far, POLLIN, 0 };
        if (::poll(&p, 1, 0) > 0) {
            const ssize_t n = ::read(far, chunk, sizeof chunk);
            if (n > 0)
                echoed.append(chunk, size_t(n));
        }
        return echoed.size() >= 6;
    }));
    EXPECT_EQ(echoed, "hello\n");
    EXPECT_TRUE(WaitFor([&] { return ReadModel(SerialDemo::kEchoedId) == 6.0f; }));

    TextWindow* serial = nullptr;
    for (TextWindow* terminal : window.Views().Texts().Terminals())
        if (terminal->windowTitle().startsWith("Serial echo"))
            serial = terminal;
    ASSERT_NE(serial, nullptr);
    TextWgt* terminal = serial->Terminal();
    EXPECT_TRUE(
        WaitFor([&] { return terminal->plainTextEdit->toPlainText().contains(">rx: hello"); }));
    terminal->eb_settext->setText("ping");
    terminal->on_pb_setdata_clicked();
    std::string sent;
    EXPECT_TRUE(WaitFor([&] {
        char chunk[64];
        pollfd p { far, POLLIN, 0 };
        if (::poll(&p, 1, 0) > 0) {
            const ssize_t n = ::read(far, chunk, sizeof chunk);
            if (n > 0)
                sent.append(chunk, size_t(n));
        }
        return sent.size() >= 6;
    }));
    EXPECT_EQ(sent, "ping\r\n");
    window.StopSimulationAct();
    m_window.reset();
    LinuxSerialDevice::SetDevicePatterns("");
    ::close(slave);
    ::close(far);
}

} // namespace

namespace {

// The "Sensors" tab: the replayed sensors and the GPS log reach the model's variables, which the
// meters show; an SMS dropped into the spool sets the force in the running model and the reply
// with the position comes back in the outbox.
TEST_F(ExampleModel, sensorsReachTheMeters_andAnSmsSetsTheForceAndReadsThePosition)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
    const float* acceleration = ModelVariable(SmsDemo::kAccelerationId);
    const float* gps = ModelVariable(SmsDemo::kGpsId);
    ASSERT_NE(acceleration, nullptr);
    ASSERT_NE(gps, nullptr);
    // About 9.8 m/s^2 along z from the replay; the GPS log starts at 45 N, 7 E.
    EXPECT_TRUE(WaitFor([&] { return Read(acceleration + 2) > 9.0f; }));
    EXPECT_TRUE(WaitFor([&] { return std::fabs(Read(gps) - 45.0f) < 0.05f; }));
    EXPECT_NEAR(Read(gps + 1), 7.0f, 0.05f);

    const QString inbox = Path("sms/inbox");
    ASSERT_TRUE(QDir(inbox).exists());
    CoreTest::WriteFile(inbox + "/1.tmp", "0#1#+15550004567#0#4711,force=3.5,position,velocity");
    ASSERT_TRUE(QFile::rename(inbox + "/1.tmp", inbox + "/1.sms"));
    EXPECT_TRUE(WaitFor([&] { return ReadModel(OscillatorModel::kForceId) == 3.5f; }));
    EXPECT_EQ(ReadModel(SmsDemo::kSmsForceId), 3.5f);
    QStringList replies;
    ASSERT_TRUE(WaitFor([&] {
        replies = QDir(Path("sms/outbox")).entryList({ "*.sms" }, QDir::Files);
        return !replies.isEmpty();
    }));
    window.StopSimulationAct();
    const QByteArray reply = CoreTest::ReadFile(Path("sms/outbox/" + replies[0]));
    EXPECT_TRUE(reply.startsWith("0#1#+15550004567#r=")) << reply.constData();
    EXPECT_TRUE(reply.contains(",r=")) << reply.constData();
    EXPECT_TRUE(MessageText().contains("SMS Sent: *********567:"));
    EXPECT_FALSE(MessageText().contains("+15550004567"));
}

} // namespace
