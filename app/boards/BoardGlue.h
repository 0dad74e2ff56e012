#pragma once

#include "app/core/SimPanelParam.h"

#include <QString>
#include <cstdint>

struct SIM_FEATURE_PARAM;
struct SIM_HW_STRUCT;

// The board glue: the I/O configuration "simio.cfg", the board master that exchanges the model's
// variables with external I/O boards (created when the run parameters ask for board exchange),
// its binding at every run start, its exchange between Run and Stop, and the node waits of the
// step-end and plot-step hooks.
//
// Threads: GUI thread, except SimTimeStepEndFunc, SimPlotStepFunc and WaitForBoardNodes, which
// the model thread calls while a run goes on. Owns the I/O configuration (and the board master
// once it exists) from LoadGPIOConfiguration to CleanGPIOComm or the destructor.
class BoardGlue
{
public:
    BoardGlue(const SIM_PANEL_PARAM& run, const SIM_FEATURE_PARAM& feature);
    ~BoardGlue();

    BoardGlue(const BoardGlue&) = delete;
    BoardGlue& operator=(const BoardGlue&) = delete;

    // Reads "simio.cfg" in the project folder; an empty configuration and a warning when it
    // cannot. Sync mode 0 has no board master; any other mode creates it here with the port list.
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
    // Holds the step until every port node has completed an exchange cycle; without a board
    // master there is nothing to wait for.
    void WaitForBoardNodes();

    const SIM_HW_STRUCT* IoConfiguration() const { return m_hwConfig; }

private:
    int32_t m_ioSyncMode = 0;
    int32_t m_pollPeriodMs = 100;
    int32_t m_replyTimeoutMs = 1000;
    int32_t m_retryCount = 3;
    QString m_portAliasTable;
    SIM_HW_STRUCT* m_hwConfig = nullptr;
};
