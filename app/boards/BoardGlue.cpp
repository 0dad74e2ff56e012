// The board glue: creation of the board master from the I/O configuration, binding of its IOs to
// model variables, its exchange between Run and Stop, and the node waits of the run hooks.

#include "app/boards/BoardGlue.h"

#include "app/bridge/ModelBridge.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimFeatureParam.h"
#include "app/core/SimHwData.h"
#include "io/board/SimGPIO.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace {

// Data types of the model runtime's variable lookup.
constexpr int kTypeInt32 = 7;
constexpr int kTypeFloat64 = 4;
constexpr int kTypeFloat32 = 3;

bool IsDigital(uint8_t type)
{
    return type == GPIO_IO_DI || type == GPIO_IO_DO;
}

} // namespace

BoardGlue::BoardGlue(const SIM_PANEL_PARAM& run, const SIM_FEATURE_PARAM& feature)
    : m_ioSyncMode(run.io_sync_mode)
    , m_types64Bit(run.types_64bit)
    , m_fixedPoint(run.fixed_point != 0)
    , m_fractionBits(run.fraction_bits)
    , m_pollPeriodMs(feature.poll_period_ms)
    , m_replyTimeoutMs(feature.reply_timeout_ms)
    , m_retryCount(feature.retry_count)
    , m_portAliasTable(feature.port_alias_table)
    , m_lookup([](uint32_t id, int type) { return SimGetControlDataPointer(id, 0, false, type); })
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
        // The file is read quietly: the message window names the file and the reason.
        DataSingleton::Inst()->AddToMsgWnd(2,
            QCoreApplication::translate("Tavrel", "Failed to load GPIO configuration file.") + " "
                + reader.LastFailurePath() + ": " + reader.LastFailureReason(),
            0, 0);
    }
    if (m_ioSyncMode != 0)
        CreateMaster();
    return loaded;
}

// Created also without ports (a configuration that failed to load), as the run expects one.
void BoardGlue::CreateMaster()
{
    m_master = std::make_unique<SimGPIO>(m_hwConfig->io_ips, m_portAliasTable, QString(),
        m_ioSyncMode == 1, false, m_types64Bit, m_fixedPoint, m_fractionBits, true, true,
        m_pollPeriodMs, m_replyTimeoutMs, m_retryCount);
    for (const SIM_IO_EL_STRUCT* element : m_hwConfig->io_el)
        BindElement(*element);
}

// An element naming an unknown endpoint or IO, or a channel number of 16 or more, is skipped.
void BoardGlue::BindElement(const SIM_IO_EL_STRUCT& element)
{
    GPIO_IO_STRUCT* io = m_master->GetIOFromName(element.ep_name, element.io_name);
    if (!io)
        return;
    SimGPIO::SetIOSelRes(element.res, io);
    SimGPIO::SetIOSelRange(element.rng, io);
    if (IsDigital(io->type)) {
        bool ok = false;
        const uint channel = element.res.toUInt(&ok);
        if (!ok || channel >= uint(kGpioChannelSlots))
            return;
        io->channels[channel].id = element.blk_id;
    } else {
        GPIO_ABLK_STRUCT& block = io->analog;
        block.id = element.blk_id;
        block.scale = element.umf.toDouble();
        block.offset = element.uoff.toDouble();
        block.lower_limit = element.ulmt1.toDouble();
        block.upper_limit = element.ulmt2.toDouble();
        SimGPIO::GetSelResAndRng(io, block);
    }
    io->enabled = true;
}

void BoardGlue::RestartGPIOData()
{
    if (!m_master)
        return;
    for (GPIO_ENDPOINT_STRUCT* endpoint : m_master->EndPoints()) {
        for (GPIO_IO_STRUCT* io : endpoint->ios)
            BindVariables(io);
    }
    RegisterQualityTags();
}

void BoardGlue::BindVariables(GPIO_IO_STRUCT* io)
{
    if (IsDigital(io->type)) {
        for (GPIO_CHANNEL_SLOT& slot : io->channels) {
            if (slot.id != 0)
                slot.data = static_cast<int32_t*>(m_lookup(slot.id, kTypeInt32));
        }
    } else if (io->analog.id != 0) {
        io->analog.data = m_lookup(io->analog.id, m_types64Bit ? kTypeFloat64 : kTypeFloat32);
    }
}

// Tags "block id#endpoint#time-out"; one with fewer parts, or whose block has no int32
// variable, is skipped.
void BoardGlue::RegisterQualityTags()
{
    for (const QString& tag : m_hwConfig->ep_qos) {
        const QStringList parts = tag.split('#');
        if (parts.size() < 3)
            continue;
        const uint32_t id = parts.at(0).toUInt();
        auto* status = static_cast<int32_t*>(m_lookup(id, kTypeInt32));
        if (status)
            m_master->SetEPQoS(id, parts.at(1), parts.at(2).toInt(), status);
    }
}

void BoardGlue::StartGPIOComm()
{
    if (!m_master || m_ioSyncMode == 0)
        return;
    m_abortWaits.store(false, std::memory_order_release);
    m_master->StartDataSendRecv();
}

void BoardGlue::StopGPIOComm()
{
    if (m_master && m_ioSyncMode != 0)
        m_master->StopDataSendRecv();
}

void BoardGlue::CleanGPIOComm()
{
    m_master.reset();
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

void BoardGlue::AbortWaits()
{
    m_abortWaits.store(true, std::memory_order_release);
}

// A round lasts at most about one reply time-out (counted from the last byte) plus the pacing;
// a node that has not finished one in a few of them is not waited for any longer.
int BoardGlue::WaitBoundMs() const
{
    return 3 * (std::max(m_replyTimeoutMs, 0) + std::max(m_pollPeriodMs, 0)) + 1000;
}

void BoardGlue::WaitForBoardNodes()
{
    SimGPIO* master = m_master.get();
    if (!master)
        return;
    using Clock = std::chrono::steady_clock;
    const auto bound = std::chrono::milliseconds(WaitBoundMs());
    for (GPIO_NODE_STRUCT* node : master->PortNodes()) {
        const auto start = Clock::now();
        while (!master->IsNodeDataRecvd(node)) {
            if (m_abortWaits.load(std::memory_order_acquire) || Clock::now() - start > bound)
                break;
            std::this_thread::yield();
        }
        master->SetResetNodeDataRecvd(node, false);
    }
}
