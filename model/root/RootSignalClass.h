#pragma once

#include "model/runtime/SimRunRecords.h"

#include <cstdint>

// Root of the generated model. The shipped model is blank: a run only advances model time,
// paces and calls the hooks. A project's model replaces this class's code with its own.
//
// Threads: the model thread calls every phase; Sim_GetControlDataPointer and
// Sim_SetPlotWindowPointer reach the two lookups from the application's GUI thread; helper
// threads run the entries of the task table. The one instance g_rootsig_obj belongs to the
// runtime and lives as long as the library.
class RootSignalClass
{
public:
    // A task a helper thread runs on request: a member of the root taking the run record.
    using HelperTask = void (RootSignalClass::*)(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    static constexpr int kHelperTaskCount = 2;

    void Initialize(const volatile BLOCK_CONSTRUCTOR_PARAM_STRUCT* param);
    void PreRun(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void Run(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void RunPlotStep(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void PostRun(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    // Address of a control or display variable, or null when the model has none.
    void* GetInstCtrlDispDataPointer(unsigned id, int instance);
    void SetPlotWindowPointer(unsigned id, int instance, char* target, int kind);
    void GroupCustomBlkData();

    // Data of the generated model, in this order; the first three belong to the model's code.
    void* m_modelData = nullptr;
    int32_t m_modelValue0 = 0;
    int32_t m_modelValue1 = 0;
    HelperTask m_helperTasks[kHelperTaskCount] = { nullptr, nullptr };
    uint32_t m_constructorValue = 0; // value1 of the constructor record
    uint8_t m_preRunCount = 0; // 1, 2, 3 in the three pre-run passes
};
