#pragma once

#include "app/bridge/BridgeContext.h"
#include "app/bridge/RunClock.h"
#include "app/bridge/RunHooks.h"
#include "app/core/MainWindowAccess.h"
#include "app/core/SimFeatureParam.h"
#include "app/core/SimPanelParam.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>

class BoardGlue;
class DeviceServices;
class LogWnd;
class PanelBuilder;
class PanelViews;
class QAction;
class QTabWidget;
class QTimer;
class QToolBar;
class RemoteViewHost;
class StatusBar;
class UIGroup;
struct SIM_DATA_BASE_STRUCT;
struct SIM_HW_STRUCT;
struct UI_PNL_OTH_BLK_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;

// The main window: a thin frame of tool bar, tabs, status bar and run control. What the panel
// creates at run time belongs to one object per family that the window owns and delegates to:
// the panel builder and the panel views (app/views/), the device services (app/devices/), the
// board glue (app/boards/) and the remote-view host (app/remote/). It fills the bridge context
// that the model's callbacks reach and detaches it once the model thread has been joined.
//
// Threads: GUI thread, except the five run hooks, which the model thread calls through the
// model bridge (the pre-sim hook only queues its work back to the GUI thread), and the run
// clock, which has its own lock. The family objects live until the destructor, after the model
// thread has ended.
class Tavrel : public QMainWindow, public MainWindowAccess, public RunHooks
{
    Q_OBJECT
public:
    static constexpr const char* kTitle = "QORV Simulation Panel";
    static constexpr int kBlinkPeriodMs = 100;
    static constexpr int kBlinkStep = 7;

    Tavrel(const QString& projectFolder, const QString& projectBinFolder,
        const SIM_PANEL_PARAM& run, const SIM_FEATURE_PARAM& feature, QWidget* parent = nullptr);
    ~Tavrel() override;

    static void CopySimPara(SIM_PANEL_PARAM& dst, const SIM_PANEL_PARAM& src);

    // Second start-up stage: title, panel, model, timers (see TavrelRunControl.cpp).
    void Initialize();
    // Stops the board exchange and ends the model thread when a panel was loaded.
    void CleanUp();
    void InstallKbCapture();

    // Panel building and the run-start resets (PanelBuilder, PanelViews).
    bool LoadUiPnlConfiguration();
    UIGroup* CreateNewGroup(const QString& name);
    void ResetPlotWnds();
    void ResetPlotsData();
    void ResetControlsData();

    // Sensors (the sensors kind of DeviceServices): switches a slot on, making the sensors
    // object and the sensor timer when there are none.
    void InitSensor(int slot, int periodMs);

    // Board glue (BoardGlue).
    bool LoadGPIOConfiguration();
    void RestartGPIOData();
    void StartGPIOComm();
    void StopGPIOComm();
    void CleanGPIOComm();

    // RunHooks: called on the model thread.
    void SimPreSimFunc() override;
    void SimPostSimFunc() override { }
    void SimTimeStepStartFunc() override { }
    void SimTimeStepEndFunc() override;
    void SimPlotStepFunc() override;

    // What the refresh cycle, the family objects and tests read.
    const SIM_PANEL_PARAM& RunParameters() const { return m_simPara; }
    RunClock& Clock() { return m_runClock; }
    PanelViews& Views() { return *m_panelViews; }
    DeviceServices& Devices() { return *m_deviceServices; }
    BoardGlue& Boards() { return *m_boardGlue; }
    RemoteViewHost& RemoteView() { return *m_remoteView; }
    bool IsPanelLoaded() const { return m_panelLoaded; }
    bool IsModelReady() const { return m_modelReady; }
    const QString& ModelNotStartedText() const { return m_modelNotStarted; }
    int32_t RunCount() const { return m_runCount; }
    int32_t AutoRunDelay() const { return m_autoRunDelay; }
    int32_t BlinkLevel() const { return m_blinkLevel; }
    int32_t BlinkIntensity() const { return m_blinkIntensity; }
    StatusBar* GetStatusBar() const { return m_statusBar; }
    QTabWidget* TabWidget() const { return m_tabWidget; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* RunAction() const { return m_runAction; }
    QAction* OnTopAction() const { return m_onTopAction; }
    QAction* KbCtrlAction() const { return m_kbCtrlAction; }
    QTimer* UiTimer() const { return m_uiTimer; }
    QTimer* BlinkTimerObject() const { return m_blinkTimer; }
    LogWnd* MessageWindow() const { return m_logWnd; }
    const SIM_HW_STRUCT* IoConfiguration() const;

    // MainWindowAccess
    QString ProjectFolder() const override { return m_projectFolder; }
    QString ProjectBinFolder() const override { return m_projectBinFolder; }
    bool IsBlinkTimerActive() const override;
    void StartBlinkTimer(int periodMs) override;
    int32_t HighestMsgLevel() const override { return m_blinkLevel; }
    void SetHighestMsgLevel(int32_t level) override { m_blinkLevel = level; }

public slots:
    void UpdateUIAct();
    void UpdateSensorAct();
    void UpdateSmsAct();
    void SerialConnectionAct();
    void RunSimulationAct();
    void PauseSimulationAct();
    void RunPauseSimulationAct();
    void StopSimulationAct();
    void WndOnTopAct(bool ontop);
    void KbSimCtrlAct(bool enable);
    void ExitAct();
    void AboutAct();
    void TabPageChanged(int page);
    void BlinkTimer(bool stop = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InitializeToolBars();
    void InitializeMenu();
    void InitializeStatusBar();
    void InitializeClient();
    QAction* AddAction(const char* icon, const QString& text, const QString& tip, bool checkable);
    void PaintRunButton();
    void RestartRunClock();
    void LoadPanelLibraries();
    void StartModel();
    void CheckAutoRun();
    void UpdateRunDisplay();

    // The main window's described places for each family, each handed to its object.
    void BuildSubWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow);
    void BuildOtherBlock(const UI_PNL_OTH_BLK_STRUCT* block);
    void UpdateViewWindows();
    void ProcessSpeechBlocks();
    void UpdateControlWindows();
    void StartRemoteView();
    void UpdateRemoteView();
    void StopRemoteView();
    void PauseMediaFiles();
    void ResetPlot2d3dData();
    void WaitForBoardNodes();

    QList<SIM_DATA_BASE_STRUCT*> m_dataBase;
    RunClock m_runClock;
    LogWnd* m_logWnd = nullptr;
    SIM_PANEL_PARAM m_simPara;
    QString m_titleSuffix;
    QString m_projectFolder;
    QString m_projectBinFolder;
    int32_t m_blinkLevel = 0;
    QTimer* m_blinkTimer = nullptr;
    bool m_panelLoaded = false;
    int32_t m_uiRefreshMs = 50;
    int32_t m_runCount = 0;
    int32_t m_autoRunDelay = -1;
    QTabWidget* m_tabWidget = nullptr;
    QToolBar* m_toolBar = nullptr;
    QTimer* m_uiTimer = nullptr;
    StatusBar* m_statusBar = nullptr;
    QAction* m_runAction = nullptr;
    QAction* m_onTopAction = nullptr;
    QAction* m_kbCtrlAction = nullptr;
    int32_t m_blinkIntensity = 0;
    int32_t m_blinkStep = kBlinkStep;
    bool m_modelReady = false;
    QString m_modelNotStarted; // why a loaded panel has no model; empty once it started

    // The families, in the order they are built; the destructor ends them in reverse, after
    // the model thread. The bridge context points at the views, the devices and the clock.
    std::unique_ptr<PanelViews> m_panelViews;
    std::unique_ptr<DeviceServices> m_deviceServices;
    std::unique_ptr<BoardGlue> m_boardGlue;
    std::unique_ptr<RemoteViewHost> m_remoteView;
    std::unique_ptr<PanelBuilder> m_panelBuilder;
    BridgeContext m_bridgeContext;
};
