// Tavrel: second start-up stage, run control, auto-run, the refresh cycle and close.

#include "app/boards/BoardGlue.h"
#include "app/bridge/ModelBridge.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimDataBase.h"
#include "app/devices/DeviceServices.h"
#include "app/remote/RemoteViewHost.h"
#include "app/window/RunStatus.h"
#include "app/window/StatusBar.h"
#include "app/window/Tavrel.h"

#include <QCloseEvent>
#include <QTimer>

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
        QString failure;
        if (SimDataBase::Load(m_dataBase, m_projectFolder, this, &failure)) {
            StartModel();
            LoadGPIOConfiguration();
        } else {
            m_modelNotStarted = tr("Run: the model did not start, since the simulation database "
                                   "could not be loaded (%1). Mend or replace \"%2\" and open "
                                   "the project again.")
                                    .arg(failure, SimDataBase::kDataBaseFile);
        }
        if (m_remoteView->IsEnabled())
            StartRemoteView();
        m_uiTimer = new QTimer(this);
        connect(m_uiTimer, &QTimer::timeout, this, &Tavrel::UpdateUIAct);
        m_uiTimer->start(m_uiRefreshMs);
    } else {
        DataSingleton::Inst()->AddToMsgWnd(2, tr("No configuration to load"), 0, 0);
    }
    WndOnTopAct(false);
}

// The bridge context is complete before the model thread starts: the callbacks read it from the
// first step on.
void Tavrel::StartModel()
{
    m_bridgeContext.timeDivisor = m_simPara.time_divisor;
    m_bridgeContext.realTimeFactor = m_simPara.real_time_factor;
    m_bridgeContext.projectFolder = m_projectFolder;
    m_bridgeContext.clock = &m_runClock;
    m_bridgeContext.views = m_panelViews.get();
    m_bridgeContext.devices = m_deviceServices.get();
    m_bridgeContext.hooks = this;
    m_bridgeContext.dataBase = &m_dataBase;
    BrivakInitialize(m_simPara, this, &m_bridgeContext);
}

void Tavrel::RestartRunClock()
{
    m_runClock.Reset();
}

void Tavrel::RunSimulationAct()
{
    if (SimIsRunning())
        return;
    // A panel whose model never started: Run says why instead of doing nothing in silence.
    if (!m_modelNotStarted.isEmpty()) {
        DataSingleton::Inst()->AddToMsgWnd(3, m_modelNotStarted, 0, 1);
        m_statusBar->showMessage(m_modelNotStarted);
        return;
    }
    if (SimIsStopped()) {
        if (m_runCount > 0) {
            ResetPlotsData();
            ResetPlotWnds();
        }
        RestartRunClock();
        ++m_runCount;
        SimUpdateControlPlotValues();
        // The model's preparation call has not reached the GUI thread yet: its control reset
        // happens here, while the model still waits, and the late call then leaves it out.
        if (!m_modelReady)
            ResetControlsData();
        RestartGPIOData();
        StartGPIOComm();
        m_deviceServices->RunStart();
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
        // A step held for the boards returns, so that the model thread can take the stop.
        m_boardGlue->AbortWaits();
        SimStop();
        StopGPIOComm();
        m_deviceServices->RunStop();
    }
    m_modelReady = false;
}

void Tavrel::CheckAutoRun()
{
    if (m_autoRunDelay < 0 || !m_modelReady || DataSingleton::Tick() <= m_autoRunDelay)
        return;
    RunSimulationAct();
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

void Tavrel::closeEvent(QCloseEvent* event)
{
    StopRemoteView();
    QMainWindow::closeEvent(event);
    StopSimulationAct();
    CleanUp();
}

void Tavrel::CleanUp()
{
    if (!m_panelLoaded)
        return;
    m_boardGlue->AbortWaits();
    StopGPIOComm();
    SimExit();
    // The model thread has been joined: the model gives back this window's plot targets, and
    // nothing calls back into this window any more.
    SimReleasePlotTargets();
    BridgeContextSlot::Detach(&m_bridgeContext);
    m_deviceServices->ReleaseModelObjects();
    CleanGPIOComm();
    m_panelLoaded = false;
}
