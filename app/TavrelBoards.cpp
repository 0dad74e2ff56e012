// Tavrel: the I/O configuration and the run hooks that keep the model in step with the boards.
// The board master itself plugs in here (its creation, binding, exchange and node waits); until
// it can be created a run has no board IOs and the hooks never wait.

#include "app/ModelBridge.h"
#include "app/Tavrel.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"
#include "app/core/SimHwData.h"

#include <QMetaObject>

bool Tavrel::LoadGPIOConfiguration()
{
    ConfigIOFileIO reader(ConfigIOFileIO::kFileName, nullptr, true);
    m_hwConfig = reader.Load(m_projectFolder + "/" + ConfigIOFileIO::kFileName, "QORV");
    const bool loaded = m_hwConfig != nullptr;
    if (!loaded) {
        m_hwConfig = new SIM_HW_STRUCT;
        // The file is read quietly: the message window names the file and the reason.
        DataSingleton::Inst()->AddToMsgWnd(2,
            tr("Failed to load GPIO configuration file.") + " " + reader.LastFailurePath() + ": "
                + reader.LastFailureReason(),
            0, 0);
    }
    // Sync mode 0 has no board master; any other mode creates it here with the port list.
    return loaded;
}

void Tavrel::RestartGPIOData()
{
}

void Tavrel::StartGPIOComm()
{
}

void Tavrel::StopGPIOComm()
{
}

void Tavrel::CleanGPIOComm()
{
    ConfigIOFileIO::DeleteData(m_hwConfig);
    m_hwConfig = nullptr;
}

void Tavrel::SimPreSimFunc()
{
    // Binding reaches the views and the reset touches widgets: both belong to the GUI thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
            SimUpdateControlPlotValues();
            ResetControlsData();
            m_modelReady = true;
        },
        Qt::QueuedConnection);
}

void Tavrel::SimTimeStepEndFunc()
{
    if (m_simPara.io_sync_mode == 2)
        WaitForBoardNodes();
}

void Tavrel::SimPlotStepFunc()
{
    if (m_simPara.io_sync_mode == 3)
        WaitForBoardNodes();
}

// Holds the step until every port node has completed an exchange cycle; without a board
// master there is nothing to wait for.
void Tavrel::WaitForBoardNodes()
{
}
