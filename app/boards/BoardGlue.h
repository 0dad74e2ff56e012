#pragma once

#include "app/core/SimPanelParam.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class SimGPIO;
struct GPIO_IO_STRUCT;
struct SIM_FEATURE_PARAM;
struct SIM_HW_STRUCT;
struct SIM_IO_EL_STRUCT;

// The board glue: the I/O configuration "simio.cfg", the board master that exchanges the model's
// variables with external I/O boards (created when the run parameters ask for board exchange),
// its binding at every run start, its exchange between Run and Stop, and the node waits of the
// step-end and plot-step hooks.
//
// Threads: GUI thread, except SimTimeStepEndFunc, SimPlotStepFunc and WaitForBoardNodes, which
// the model thread calls while a run goes on; AbortWaits may be called from any thread. Owns the
// I/O configuration and the board master from LoadGPIOConfiguration to CleanGPIOComm or the
// destructor. The IO records' data pointers are written only while the exchange is stopped.
class BoardGlue
{
public:
    // Model variable of a block id in the given data type (7 int32, 4 float64, 3 float32), or
    // null; the model runtime's lookup unless a test gives its own.
    using VariableLookup = std::function<void*(uint32_t blockId, int dataType)>;

    BoardGlue(const SIM_PANEL_PARAM& run, const SIM_FEATURE_PARAM& feature);
    ~BoardGlue();

    BoardGlue(const BoardGlue&) = delete;
    BoardGlue& operator=(const BoardGlue&) = delete;

    // Reads "simio.cfg" in the project folder; an empty configuration and a warning when it
    // cannot. Sync mode 0 has no board master; any other mode creates it here with the port list
    // and binds each configured IO to its block id.
    bool LoadGPIOConfiguration(const QString& projectFolder);
    // Run start from the stopped state: every configured IO to its model variable.
    void RestartGPIOData();
    void StartGPIOComm();
    void StopGPIOComm();
    // Frees the board master and the I/O configuration.
    void CleanGPIOComm();

    // Model thread: the hooks that hold a step for the boards (sync modes 2 and 3).
    void SimTimeStepEndFunc();
    void SimPlotStepFunc();
    // Holds the step until every port node has completed an exchange cycle. The wait ends also
    // when the node stops exchanging, when AbortWaits was called (a stop or exit is pending) or
    // after a bound of a few reply time-outs, and the step then goes on without that node.
    void WaitForBoardNodes();
    // Called before the model is stopped or ended, so that a waiting hook returns; the next
    // StartGPIOComm clears it.
    void AbortWaits();

    const SIM_HW_STRUCT* IoConfiguration() const { return m_hwConfig; }
    SimGPIO* Master() const { return m_master.get(); }
    void SetVariableLookup(VariableLookup lookup) { m_lookup = std::move(lookup); }

private:
    void CreateMaster();
    void BindElement(const SIM_IO_EL_STRUCT& element);
    void BindVariables(GPIO_IO_STRUCT* io);
    void RegisterQualityTags();
    int WaitBoundMs() const;

    int32_t m_ioSyncMode = 0;
    int32_t m_types64Bit = 0;
    bool m_fixedPoint = false;
    int32_t m_fractionBits = 0;
    int32_t m_pollPeriodMs = 100;
    int32_t m_replyTimeoutMs = 1000;
    int32_t m_retryCount = 3;
    QString m_portAliasTable;
    SIM_HW_STRUCT* m_hwConfig = nullptr;
    // Created and deleted on the GUI thread while the model is stopped; the model thread's
    // hooks read it during a run.
    std::unique_ptr<SimGPIO> m_master;
    std::atomic<bool> m_abortWaits { false };
    VariableLookup m_lookup;
};
