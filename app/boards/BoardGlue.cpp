// The board glue. The board master itself plugs in here (its creation, binding, exchange and
// node waits); until it can be created a run has no board IOs and the hooks never wait.

#include "app/boards/BoardGlue.h"

#include "app/core/ConfigIOFileIO.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimHwData.h"
#include "app/startup/SimFeatureParam.h"

#include <QCoreApplication>

BoardGlue::BoardGlue(const SIM_PANEL_PARAM& run, const SIM_FEATURE_PARAM& feature)
    : m_ioSyncMode(run.io_sync_mode)
    , m_pollPeriodMs(feature.poll_period_ms)
    , m_replyTimeoutMs(feature.reply_timeout_ms)
    , m_retryCount(feature.retry_count)
    , m_portAliasTable(feature.port_alias_table)
{
}

BoardGlue::~BoardGlue()
{
    CleanGPIOComm();
}

bool BoardGlue::LoadGPIOConfiguration(const QString& projectFolder)
{
    CleanGPIOComm();
    ConfigIOFileIO reader(ConfigIOFileIO::kFileName, nullptr, true);
    m_hwConfig = reader.Load(projectFolder + "/" + ConfigIOFileIO::kFileName, "QORV");
    const bool loaded = m_hwConfig != nullptr;
    if (!loaded) {
        m_hwConfig = new SIM_HW_STRUCT;
        DataSingleton::Inst()->AddToMsgWnd(2,
            QCoreApplication::translate("Tavrel", "Failed to load GPIO configuration file."), 0, 0);
    }
    return loaded;
}

void BoardGlue::RestartGPIOData()
{
}

void BoardGlue::StartGPIOComm()
{
}

void BoardGlue::StopGPIOComm()
{
}

void BoardGlue::CleanGPIOComm()
{
    ConfigIOFileIO::DeleteData(m_hwConfig);
    m_hwConfig = nullptr;
}

void BoardGlue::SimTimeStepEndFunc()
{
    if (m_ioSyncMode == 2)
        WaitForBoardNodes();
}

void BoardGlue::SimPlotStepFunc()
{
    if (m_ioSyncMode == 3)
        WaitForBoardNodes();
}

void BoardGlue::WaitForBoardNodes()
{
}
