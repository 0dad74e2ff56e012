#include "WindowTestSupport.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/bridge/ModelBridge.h"
#include "app/bridge/RunHooks.h"
#include "app/core/DataSingleton.h"
#include "app/core/PlotData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/views/PanelViews.h"
#include "app/views/plotter/PlotterFamily.h"
#include "app/window/StatusBar.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <string>

namespace {

void PressKey(Tavrel& window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

QString RunText(Tavrel& window)
{
    return window.GetStatusBar()->LeftLabel()->text();
}

bool RunDisplayShown(Tavrel& window)
{
    return !window.GetStatusBar()->RunDisplay()->isHidden();
}

using TavrelWindow = WindowFixture;

TEST_F(TavrelWindow, noPanelFile_showsOnlyMessageTabAndStartsNothing)
{
    Tavrel& window = Open();
    EXPECT_EQ(window.windowTitle(), "QORV Simulation Panel");
    ASSERT_EQ(window.TabWidget()->count(), 1);
    EXPECT_EQ(window.TabWidget()->tabText(0), "Msg Wnd");
    EXPECT_FALSE(window.IsPanelLoaded());
    EXPECT_EQ(window.UiTimer(), nullptr);
    EXPECT_TRUE(MessageText().contains("No configuration to load"));
    // One box names the folder; nothing about a "QORV.cfg" it does not have either.
    EXPECT_EQ(m_boxes,
        QStringList { "The folder " + m_folder.path()
            + " is not a QORV project: it has no "
              "\"simpnl.cfg\"." });
    window.RunSimulationAct();
    EXPECT_FALSE(SimIsRunning());
    EXPECT_EQ(window.GetStatusBar()->currentMessage(), "Ready");
}

TEST_F(TavrelWindow, missingDatabase_reportsAndStartsNoModel)
{
    CopyExample({ "sim_db.dat" });
    Tavrel& window = Open();
    EXPECT_TRUE(window.IsPanelLoaded());
    EXPECT_TRUE(m_boxes.contains("Cannot load simulation database file."));
    EXPECT_TRUE(MessageText().contains("Cannot load simulation database file. "
        + QDir(m_folder.path()).filePath("sim_db.dat") + ": No such file or directory"))
        << qPrintable(MessageText());
    EXPECT_EQ(window.IoConfiguration(), nullptr); // the I/O configuration is not read
    window.RunSimulationAct();
    EXPECT_FALSE(SimIsRunning());
    window.UpdateUIAct();
    EXPECT_FALSE(RunDisplayShown(window));
}

// A database that does not load leaves the panel without a model: Run says why, in the message
// window and on the status bar, and starts nothing.
struct DataBaseCase
{
    const char* name;
    const char* bytes; // null: no file
    int size;
};

class TavrelDataBase : public WindowFixture, public testing::WithParamInterface<DataBaseCase>
{
};

TEST_P(TavrelDataBase, runSaysWhyTheModelDoesNotStart)
{
    CopyExample({ "sim_db.dat" });
    if (GetParam().bytes) {
        QFile file(Path("sim_db.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().bytes, GetParam().size);
    }
    Tavrel& window = Open();
    ASSERT_TRUE(window.IsPanelLoaded());
    const QString why = window.ModelNotStartedText();
    EXPECT_TRUE(why.startsWith("Run: the model did not start, since the simulation database could "
                               "not be loaded ("
        + Path("sim_db.dat") + ": "))
        << qPrintable(why);
    window.RunSimulationAct();
    EXPECT_FALSE(SimIsRunning());
    EXPECT_EQ(window.RunCount(), 0);
    EXPECT_EQ(window.GetStatusBar()->currentMessage(), why);
    EXPECT_TRUE(MessageText().contains(why)) << qPrintable(MessageText());
    EXPECT_EQ(window.BlinkLevel(), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, TavrelDataBase,
    testing::Values(DataBaseCase { "missing", nullptr, 0 },
        DataBaseCase { "countBeyondTheBytes", "\x00\x00\x00\x05\x00", 5 },
        DataBaseCase { "truncatedRecord", "\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 11 }),
    [](const testing::TestParamInfo<DataBaseCase>& info) { return std::string(info.param.name); });

TEST_F(TavrelWindow, loadedDatabase_runStartsWithoutTheNotice)
{
    CopyExample();
    Tavrel& window = Open();
    EXPECT_TRUE(window.ModelNotStartedText().isEmpty());
}

TEST_F(TavrelWindow, missingIoConfiguration_warnsAndBlinksRunButton)
{
    CopyExample({ "simio.cfg" });
    Tavrel& window = Open();
    EXPECT_EQ(window.windowTitle(), "QORV Simulation Panel - Damped oscillator");
    // The described line, then which file and why.
    EXPECT_TRUE(MessageText().contains("Failed to load GPIO configuration file. "
        + QDir(m_folder.path()).filePath("simio.cfg") + ": No such file or directory"))
        << qPrintable(MessageText());
    ASSERT_NE(window.IoConfiguration(), nullptr); // an empty one instead
    EXPECT_EQ(window.BlinkLevel(), 2);
    EXPECT_TRUE(window.BlinkTimerObject()->isActive());
    window.BlinkTimer(false);
    const QColor colour = window.ToolBar()
                              ->widgetForAction(window.RunAction())
                              ->palette()
                              .color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(colour, QColor(255, 150, 0, 7));
    EXPECT_TRUE(window.BlinkTimerObject()->isActive());
    // Looking at the messages ends the blinking at the next tick.
    window.TabWidget()->setCurrentIndex(window.TabWidget()->count() - 1);
    window.BlinkTimer(false);
    EXPECT_FALSE(window.BlinkTimerObject()->isActive());
    EXPECT_EQ(window.BlinkLevel(), 0);
}

namespace {

// The mean colour of the Run button drawn as the mouse hovers over it.
QColor HoveredButton(Tavrel& window, QAction* action)
{
    QWidget* button = window.ToolBar()->widgetForAction(action);
    button->setAttribute(Qt::WA_UnderMouse, true);
    // Drawn over the tool bar as on screen: a transparent fill shows what lies beneath.
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(window.ToolBar()->palette().color(QPalette::Window));
    QPainter painter(&image);
    button->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    button->setAttribute(Qt::WA_UnderMouse, false);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

// The pulse used to leave a transparent black brush behind, which the style's hover shading
// mixed into a black button.
TEST_F(TavrelWindow, runButtonAfterAPulse_hoversAsBeforeIt)
{
    CopyExample({ "simio.cfg" });
    Tavrel& window = Open();
    QAction* other = nullptr;
    for (QAction* action : window.ToolBar()->actions()) {
        if (action != window.RunAction() && window.ToolBar()->widgetForAction(action)
            && !action->isSeparator())
            other = action;
    }
    ASSERT_NE(other, nullptr);
    const QColor before = HoveredButton(window, other);
    // The missing I/O configuration warned; with the messages unseen the button pulses.
    ASSERT_TRUE(MessageText().contains("Failed to load GPIO configuration file."));
    ASSERT_EQ(window.BlinkLevel(), 2);
    window.TabWidget()->setCurrentIndex(0);
    for (int tick = 0; tick < 10; ++tick)
        window.BlinkTimer(false);
    ASSERT_TRUE(window.BlinkTimerObject()->isActive());
    EXPECT_GT(HoveredButton(window, window.RunAction()).lightness(), before.lightness() / 2);
    window.BlinkTimer(true);
    const QColor after = HoveredButton(window, window.RunAction());
    // Compared with a neighbouring button (their icons differ a little); black was 16 of 241.
    EXPECT_GT(after.lightness(), before.lightness() * 3 / 4);
}

TEST_F(TavrelWindow, runPauseStopAndRerun_throughActionsAndKeys)
{
    CopyExample();
    Tavrel& window = Open();
    const int tabs = window.TabWidget()->count();
    ASSERT_GE(tabs, 2);
    EXPECT_EQ(window.TabWidget()->tabText(0), "Oscillator");
    EXPECT_EQ(window.TabWidget()->tabText(tabs - 1), "Msg Wnd") << "the message window comes last";
    ASSERT_TRUE(SimIsStopped());

    window.RunAction()->trigger();
    EXPECT_TRUE(SimIsRunning());
    EXPECT_EQ(window.RunCount(), 1);
    window.UpdateUIAct();
    EXPECT_TRUE(RunDisplayShown(window));
    EXPECT_TRUE(RunText(window).startsWith("Running: ")) << RunText(window).toStdString();
    EXPECT_TRUE(RunText(window).contains("(600.0)/"));

    // The keys act only while keyboard control is on.
    PressKey(window, Qt::Key_P);
    EXPECT_TRUE(SimIsRunning());
    window.KbSimCtrlAct(true);
    PressKey(window, Qt::Key_P);
    EXPECT_TRUE(SimIsPaused());
    window.UpdateUIAct();
    EXPECT_TRUE(RunText(window).startsWith("Paused: "));
    PressKey(window, Qt::Key_Space);
    EXPECT_TRUE(SimIsRunning());
    EXPECT_EQ(window.RunCount(), 1); // a resume is no new start
    PressKey(window, Qt::Key_Space);
    EXPECT_TRUE(SimIsPaused());
    PressKey(window, Qt::Key_S);
    EXPECT_TRUE(SimIsStopped());
    EXPECT_FALSE(window.IsModelReady());
    window.UpdateUIAct();
    EXPECT_FALSE(RunDisplayShown(window));

    PressKey(window, Qt::Key_R);
    EXPECT_TRUE(SimIsRunning());
    EXPECT_EQ(window.RunCount(), 2);
    window.StopSimulationAct();
    EXPECT_TRUE(SimIsStopped());
    // The model prepares again and reports ready through the pre-run hook.
    EXPECT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
}

TEST_F(TavrelWindow, autoRun_startsOnceAfterItsDelay)
{
    CopyExample();
    Tavrel& window = Open();
    EXPECT_EQ(window.AutoRunDelay(), 1000);
    EXPECT_TRUE(WaitFor([] { return SimIsRunning(); }));
    EXPECT_EQ(window.AutoRunDelay(), -1);
    EXPECT_GT(DataSingleton::Tick(), 1000);
    window.StopSimulationAct();
    EXPECT_TRUE(WaitFor([&] { return window.IsModelReady(); }));
    for (int i = 0; i < 5; ++i)
        window.UpdateUIAct();
    EXPECT_TRUE(SimIsStopped());
}

TEST_F(TavrelWindow, closeWhileRunning_stopsAndEndsTheModelThread)
{
    CopyExample();
    Tavrel& window = Open();
    window.RunSimulationAct();
    ASSERT_TRUE(SimIsRunning());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(SimIsRunning());
    EXPECT_FALSE(SimIsPaused());
    EXPECT_FALSE(window.IsPanelLoaded());
    // The thread has ended: a run request finds nothing to run.
    SimRun();
    EXPECT_FALSE(SimIsRunning());
}

TEST_F(TavrelWindow, plotCallback_scalesTimeByDivisorAndIgnoresOtherTargets)
{
    CopyExample();
    Tavrel& window = Open();
    auto* channel = new PlotData(window.RunParameters(), 1);
    channel->Initialize(20, "a", "b", "c", "d", 3, 0, 0);
    window.Views().Plotter().Channels().append(channel); // the window owns it from here

    float value = 1.5f;
    BrivakPlotCallBack(
        7, 2, reinterpret_cast<char*>(static_cast<PlotTarget*>(channel)), 20, &value);
    BrivakPlotCallBack(
        8, 3, reinterpret_cast<char*>(static_cast<PlotTarget*>(channel)), 20, &value);
    BrivakPlotCallBack(9, 2, nullptr, 20, &value);
    channel->TakeBusy();
    ASSERT_EQ(channel->m_values->GetCount(), 1u);
    EXPECT_EQ(channel->m_times->GetAt(0), 7u * 1000u);
    EXPECT_FLOAT_EQ(channel->m_values->GetAt(0), 1.5f);
    channel->ReleaseBusy();
}

TEST_F(TavrelWindow, windowFrame_hasActionsStatusBarAndOnTopSwitch)
{
    CopyExample();
    Tavrel& window = Open();
    const QList<QAction*> tools = window.ToolBar()->actions();
    QStringList texts;
    for (QAction* action : tools)
        texts << (action->isSeparator() ? QString("|") : action->text());
    EXPECT_EQ(texts,
        QStringList(
            { "Run Simulation", "Pause Simulation", "Stop Simulation", "|", "&About", "&Exit" }));
    EXPECT_FALSE(window.KbCtrlAction()->isChecked());
    EXPECT_EQ(window.GetStatusBar()->currentMessage(), "Ready");
    EXPECT_NE(window.GetStatusBar()->ProgressBar(), nullptr); // the example has an end time
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    window.WndOnTopAct(true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.OnTopAction()->isChecked());
    window.WndOnTopAct(false);
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint));
}

} // namespace

namespace {

TEST_F(TavrelWindow, panelLibraryOutsideProjectLibFolder_isRefusedWithWarning)
{
    CopyExample();
    UI_PNL_STRUCT* tree = SimUIPnlHelper::LoadData(m_folder.path(), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    tree->dlls = QStringList({ "../../tmp/evil.so", "libmissing.so" });
    ASSERT_TRUE(SimUIPnlHelper::SaveData(m_folder.path(), tree, nullptr, nullptr));
    SimUIPnlHelper::DeleteData(tree);

    Tavrel& window = Open();
    EXPECT_TRUE(window.IsPanelLoaded());
    const QString messages = MessageText();
    EXPECT_TRUE(messages.contains("../../tmp/evil.so")) << messages.toStdString();
    EXPECT_FALSE(messages.contains("libmissing")); // a library that is just absent is skipped
}

TEST_F(TavrelWindow, destroyedWithMessagesPending_drainsThemWithoutReachingItsLostMembers)
{
    CopyExample();
    Tavrel& window = Open();
    // Warnings still queued when the window goes: the message window's last drain raises the
    // blink level and starts the blink timer, which must still exist then.
    for (int i = 0; i < 20; ++i)
        DataSingleton::Inst()->AddToMsgWnd(2, QString("late warning %1").arg(i), 0, 0);
    window.close();
    m_window.reset();
    EXPECT_EQ(DataSingleton::MainWindow(), nullptr);
    DataSingleton::Inst()->AddToMsgWnd(3, "after the window", 0, 0); // kept, reaches nothing
}

} // namespace

namespace {

TEST_F(TavrelWindow, windowGone_noCallbackReachesItsObjects)
{
    CopyExample();
    Tavrel& window = Open();
    const BridgeContext* context = BridgeContextSlot::Current();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->hooks, static_cast<RunHooks*>(&window));
    EXPECT_EQ(context->views, &window.Views());
    EXPECT_TRUE(WaitFor([&] { return window.IsModelReady(); })); // the pre-run hook got here
    window.RunSimulationAct();
    ASSERT_TRUE(SimIsRunning());

    m_window.reset();
    // The model thread was joined, then the context went: every callback now answers as for a
    // panel without the object it serves, and none touches the freed window.
    EXPECT_EQ(BridgeContextSlot::Current(), nullptr);
    EXPECT_EQ(SimGetElapsedTime(true, true), 0u);
    float value = 2.0f;
    PlotData stray(SIM_PANEL_PARAM(), 1);
    stray.Initialize(20, "a", "b", "c", "d", 3, 0, 0);
    BrivakPlotCallBack(5, 2, reinterpret_cast<char*>(static_cast<PlotTarget*>(&stray)), 20, &value);
    stray.TakeBusy();
    EXPECT_EQ(stray.m_values->GetCount(), 0u);
    stray.ReleaseBusy();
    SimPreSimFunc();
    SimTimeStepEndFunc();
    SimPlotStepFunc();
    SimUpdateControlPlotValues();
    unsigned char buffer[4] = { 7, 7, 7, 7 };
    EXPECT_EQ(SimGetCamData(0, buffer, 4), 0);
    EXPECT_EQ(SimProcessSerial(buffer, 4, false, 0), 0);
    EXPECT_EQ(buffer[0], 7);
    QCoreApplication::processEvents(); // a queued pre-run call would run here
}

TEST_F(TavrelWindow, secondWindowInOneProcess_attachesToTheProcessWideServices)
{
    CopyExample();
    Open();
    m_window->close();
    m_window.reset();
    EXPECT_EQ(DataSingleton::MainWindow(), nullptr);
    DataSingleton::Inst()->AddToMsgWnd(2, "between the windows", 0, 0);

    Tavrel& second = Open();
    EXPECT_EQ(DataSingleton::MainWindow(), static_cast<MainWindowAccess*>(&second));
    EXPECT_EQ(DataSingleton::Inst()->GetLogWnd(), second.MessageWindow());
    // The message kept while no window existed reaches the new one, and blinks its Run button.
    EXPECT_TRUE(MessageText().contains("between the windows"));
    EXPECT_EQ(second.BlinkLevel(), 2);
    EXPECT_TRUE(second.BlinkTimerObject()->isActive());
}

} // namespace
