// Tavrel: second start-up stage, run control, auto-run, the refresh cycle and close.

#include "app/ModelBridge.h"
#include "app/RunStatus.h"
#include "app/StatusBar.h"
#include "app/Tavrel.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "platform/Assets.h"

#include <QCloseEvent>
#include <QLibrary>
#include <QTimer>

namespace {

// Where the panel's own libraries live, inside the project.
constexpr const char* kLibraryFolder = "lib";

} // namespace

// Brings the window up in dependent steps: the panel comes first because the libraries are named
// in it, and the libraries are loaded before the model is initialised. Without a panel there is no
// model and no refresh timer, just a message.
void Tavrel::Initialize()
{
    QString title = kTitle;
    if (!m_titleSuffix.isEmpty())
        title += " - " + m_titleSuffix;
    setWindowTitle(title);

    if (LoadUiPnlConfiguration())
        m_panelLoaded = true;
    RestartRunClock();
    m_blinkLevel = 0;
    m_blinkIntensity = 0;

    if (m_panelLoaded) {
        LoadPanelLibraries();
        // The model is initialised only if the data base loads. A failed I/O configuration does
        // not stop the start-up, as its result is not used here.
        if (SimDataBase::Load(m_dataBase, m_projectFolder, this)) {
            BrivakInitialize(m_simPara, this);
            LoadGPIOConfiguration();
        }
        if (m_rtvEnable != 0)
            StartRemoteView();
        m_uiTimer = new QTimer(this);
        connect(m_uiTimer, &QTimer::timeout, this, &Tavrel::UpdateUIAct);
        m_uiTimer->start(m_uiRefreshMs);
    } else {
        DataSingleton::Inst()->AddToMsgWnd(2, tr("No configuration to load"), 0, 0);
    }
    WndOnTopAct(false);
}

void Tavrel::LoadPanelLibraries()
{
    // Only the project's own library folder is searched: a name cannot point elsewhere.
    const QString folder = m_projectFolder + "/" + kLibraryFolder;
    for (const QString& name : m_uiPanel->dlls) {
        const QString path = SimUIPnlHelper::ResolvePanelLibrary(folder, name);
        if (path.isEmpty()) {
            DataSingleton::Inst()->AddToMsgWnd(2,
                tr("Library not loaded (outside the project's library folder): %1").arg(name), 0,
                0);
            continue;
        }
        // The window owns the QLibrary object. Deleting that object does not unload the library,
        // so its code stays in the process.
        auto* library = new QLibrary(QorvPlatform::ResolveAssetsPath(path), this);
        library->load(); // a library that cannot be loaded is skipped
    }
}

void Tavrel::RestartRunClock()
{
    m_runClock.Reset();
}

void Tavrel::RunSimulationAct()
{
    if (SimIsRunning())
        return;
    // A paused model skips this block and simply resumes, keeping its plots, clock and run count.
    // From the stopped state everything is reset and bound to model memory before SimRun lets the
    // model write to it.
    if (SimIsStopped()) {
        // The first run has no earlier plot data to clear.
        if (m_runCount > 0) {
            ResetPlotsData();
            ResetPlotWnds();
        }
        RestartRunClock();
        ++m_runCount;
        SimUpdateControlPlotValues();
        RestartGPIOData();
        StartGPIOComm();
    }
    SimRun();
}

void Tavrel::PauseSimulationAct()
{
    if (!SimIsRunning())
        return;
    SimPause();
    PauseMediaFiles();
}

void Tavrel::RunPauseSimulationAct()
{
    if (SimIsRunning())
        PauseSimulationAct();
    else
        RunSimulationAct();
}

void Tavrel::StopSimulationAct()
{
    if (SimIsRunning() || SimIsPaused()) {
        SimStop();
        StopGPIOComm();
    }
    // Holds back an auto-run until the pre-sim hook has bound and reset the controls again.
    m_modelReady = false;
}

void Tavrel::CheckAutoRun()
{
    // A negative delay means no auto-run. With a delay of 500, a tick of 500 still waits and 501
    // starts the run, provided the model is ready.
    if (m_autoRunDelay < 0 || !m_modelReady || DataSingleton::Tick() <= m_autoRunDelay)
        return;
    RunSimulationAct();
    // Makes the auto-run happen once; otherwise the next refresh would start a stopped or paused
    // model again.
    m_autoRunDelay = -1;
}

void Tavrel::UpdateRunDisplay()
{
    const int64_t modelTime = SimCurrentTimeStep();
    const QString status
        = RunStatusText(SimIsRunning(), modelTime, m_simPara.end_time, m_runClock.Now());
    m_statusBar->UpdateProgressBar(
        status, QString(), RunProgress(modelTime, m_simPara.end_time), true);
}

void Tavrel::UpdateUIAct()
{
    // Comes before the state test, so that a run started here can be shown in the same cycle.
    CheckAutoRun();
    if (SimIsStopped()) {
        m_statusBar->UpdateProgressBar(QString(), QString(), 0, false);
    } else {
        UpdateViewWindows();
        ProcessSpeechBlocks();
        UpdateControlWindows();
        UpdateRunDisplay();
    }
    UpdateRemoteView();
}

void Tavrel::UpdateSensorAct()
{
}

void Tavrel::UpdateSmsAct()
{
}

void Tavrel::SerialConnectionAct()
{
}

void Tavrel::closeEvent(QCloseEvent* event)
{
    StopRemoteView();
    QMainWindow::closeEvent(event);
    // The run is stopped before CleanUp ends the model and frees the I/O configuration.
    StopSimulationAct();
    CleanUp();
}

void Tavrel::CleanUp()
{
    // The flag is cleared at the end, so a second call returns here and ends nothing twice.
    if (!m_panelLoaded)
        return;
    StopGPIOComm();
    SimExit();
    CleanGPIOComm();
    m_panelLoaded = false;
}
