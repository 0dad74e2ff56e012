#pragma once

#include "app/RunClock.h"
#include "app/SimFeatureParam.h"
#include "app/core/MainWindowAccess.h"
#include "app/core/SimPanelParam.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>

class ControlRecords;
class LogWnd;
class OtherBlockTable;
class PanelKindNotice;
class PlotData;
class QAction;
class QTabWidget;
class QTimer;
class QToolBar;
class StatusBar;
class UIGroup;
struct SIM_DATA_BASE_STRUCT;
struct SIM_HW_STRUCT;
struct UI_PNL_OTH_BLK_STRUCT;
struct UI_PNL_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;

// The main window: owner of everything the panel creates at run time (tabs, plot channels,
// records, the I/O configuration, the timers and the run clock) and the one place that starts,
// pauses and stops the model.
//
// Threads: GUI thread, except the five run hooks, which the model thread calls through the
// model bridge (the pre-sim hook only queues its work back to the GUI thread), and the run
// clock, which has its own lock. The window's lists own their records; the panel tree and the
// I/O configuration are freed at close or in the destructor.
class Tavrel : public QMainWindow, public MainWindowAccess
{
    Q_OBJECT
public:
    static constexpr const char* kTitle = "QORV Simulation Panel";
    static constexpr const char* kMsgWndCaption = "Msg Wnd";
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

    // Panel building (TavrelPanel.cpp).
    bool LoadUiPnlConfiguration();
    UIGroup* CreateNewGroup(const QString& name);
    void ResetPlotWnds();
    void ResetPlotsData();
    void ResetControlsData();

    // Board glue (TavrelBoards.cpp).
    bool LoadGPIOConfiguration();
    void RestartGPIOData();
    void StartGPIOComm();
    void StopGPIOComm();
    void CleanGPIOComm();

    // Binding to model memory, called by SimUpdateControlPlotValues (TavrelViews.cpp).
    void BindControls();
    void BindViewWindows();

    // Run hooks, called on the model thread.
    void SimPreSimFunc();
    void SimPostSimFunc() { }
    void SimTimeStepStartFunc() { }
    void SimTimeStepEndFunc();
    void SimPlotStepFunc();

    // What the model bridge and the refresh cycle read.
    const SIM_PANEL_PARAM& RunParameters() const { return m_simPara; }
    RunClock& Clock() { return m_runClock; }
    QList<PlotData*>& PlotChannels() { return m_plotChannels; }
    ControlRecords& Controls() { return *m_controlRecords; }
    bool IsPanelLoaded() const { return m_panelLoaded; }
    bool IsModelReady() const { return m_modelReady; }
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
    const SIM_HW_STRUCT* IoConfiguration() const { return m_hwConfig; }

    // MainWindowAccess
    QString ProjectFolder() const override { return m_projectFolder; }
    QString ProjectBinFolder() const override { return m_projectBinFolder; }
    Sensors* SensorsObject() const override { return nullptr; }
    bool IsBlinkTimerActive() const override;
    void StartBlinkTimer(int periodMs) override;
    int32_t HighestMsgLevel() const override { return m_blinkLevel; }
    void SetHighestMsgLevel(int32_t level) override { m_blinkLevel = level; }
    QList<SIM_DATA_BASE_STRUCT*>& DataBaseRecords() override { return m_dataBase; }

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
    void CheckAutoRun();
    void UpdateRunDisplay();

    // One place per view family and device kind; the panel views and device services fill
    // them as they are built (TavrelViews.cpp).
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

    QList<PlotData*> m_plotChannels;
    std::unique_ptr<ControlRecords> m_controlRecords;
    std::unique_ptr<OtherBlockTable> m_otherBlocks;
    std::unique_ptr<PanelKindNotice> m_panelNotice;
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
    int32_t m_pollPeriodMs = 100;
    int32_t m_replyTimeoutMs = 1000;
    int32_t m_retryCount = 3;
    int32_t m_uiRefreshMs = 50;
    QString m_portAliasTable;
    int32_t m_runCount = 0;
    int32_t m_autoRunDelay = -1;
    UI_PNL_STRUCT* m_uiPanel = nullptr;
    int32_t m_rtvEnable = 0;
    int32_t m_rtvTcp = 0;
    int32_t m_rtvEncrypt = 0;
    QString m_rtvAddress;
    QString m_rtvBasePort;
    SIM_HW_STRUCT* m_hwConfig = nullptr;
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
};
