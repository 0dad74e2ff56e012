// Tavrel: the main window's described places for each family, each handed in one line to the
// object that owns the family (panel builder and views, device services, board glue, remote
// view), and the run hooks that the model thread calls.

#include "app/boards/BoardGlue.h"
#include "app/bridge/ModelBridge.h"
#include "app/core/LogWnd.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/sensors/SensorsService.h"
#include "app/remote/RemoteViewHost.h"
#include "app/views/PanelBuilder.h"
#include "app/views/PanelViews.h"
#include "app/window/Tavrel.h"

#include <QMetaObject>

bool Tavrel::LoadUiPnlConfiguration()
{
    return m_panelBuilder->LoadUiPnlConfiguration(
        m_logWnd, [this](const UI_PNL_OTH_BLK_STRUCT* block) { BuildOtherBlock(block); });
}

UIGroup* Tavrel::CreateNewGroup(const QString& name)
{
    return m_panelBuilder->CreateNewGroup(name);
}

void Tavrel::BuildSubWindow(UIGroup* group, const UI_PNL_SUB_WND_STRUCT* subWindow)
{
    m_panelBuilder->BuildSubWindow(group, subWindow);
}

void Tavrel::BuildOtherBlock(const UI_PNL_OTH_BLK_STRUCT* block)
{
    m_deviceServices->BuildOtherBlock(block);
}

void Tavrel::InstallKbCapture()
{
    m_panelBuilder->InstallKbCapture();
}

void Tavrel::LoadPanelLibraries()
{
    m_panelBuilder->LoadPanelLibraries();
}

void Tavrel::ResetPlotWnds()
{
    m_panelViews->ResetPlotWnds();
}

void Tavrel::ResetPlotsData()
{
    m_panelViews->ResetPlotsData();
}

void Tavrel::ResetPlot2d3dData()
{
    m_panelViews->ResetPlot2d3dData();
}

void Tavrel::ResetControlsData()
{
    m_panelViews->ResetControlsData();
}

void Tavrel::UpdateViewWindows()
{
    m_panelViews->UpdateViewWindows();
}

void Tavrel::UpdateControlWindows()
{
    m_panelViews->UpdateControlWindows();
}

void Tavrel::ProcessSpeechBlocks()
{
    m_deviceServices->Refresh();
}

void Tavrel::PauseMediaFiles()
{
    m_deviceServices->Pause();
}

void Tavrel::UpdateSensorAct()
{
    m_deviceServices->UpdateSensors();
}

void Tavrel::UpdateSmsAct()
{
    m_deviceServices->UpdateSms();
}

void Tavrel::InitSensor(int slot, int periodMs)
{
    m_deviceServices->Sensors().InitSensor(slot, periodMs);
}

void Tavrel::SerialConnectionAct()
{
    m_deviceServices->EnsureSerialConnected();
}

bool Tavrel::LoadGPIOConfiguration()
{
    return m_boardGlue->LoadGPIOConfiguration(m_projectFolder);
}

void Tavrel::RestartGPIOData()
{
    m_boardGlue->RestartGPIOData();
}

void Tavrel::StartGPIOComm()
{
    m_boardGlue->StartGPIOComm();
}

void Tavrel::StopGPIOComm()
{
    m_boardGlue->StopGPIOComm();
}

void Tavrel::CleanGPIOComm()
{
    m_boardGlue->CleanGPIOComm();
}

void Tavrel::WaitForBoardNodes()
{
    m_boardGlue->WaitForBoardNodes();
}

void Tavrel::StartRemoteView()
{
    m_remoteView->StartRemoteView();
}

void Tavrel::UpdateRemoteView()
{
    m_remoteView->UpdateRemoteView();
}

void Tavrel::StopRemoteView()
{
    m_remoteView->StopRemoteView();
}

void Tavrel::SimPreSimFunc()
{
    // Binding reaches the views and the reset touches widgets: both belong to the GUI thread.
    // When Run came first it has bound and reset already, and the model is stepping: nothing
    // may then be written into the running model, nor the controls reset under the user.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (SimIsStopped()) {
                SimUpdateControlPlotValues();
                ResetControlsData();
            }
            m_modelReady = true;
        },
        Qt::QueuedConnection);
}

void Tavrel::SimTimeStepEndFunc()
{
    m_boardGlue->SimTimeStepEndFunc();
}

void Tavrel::SimPlotStepFunc()
{
    m_boardGlue->SimPlotStepFunc();
}
