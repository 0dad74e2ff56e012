#pragma once

struct GLOBAL_RUN_PARAM_STRUCT;
struct BLOCK_CONSTRUCTOR_PARAM_STRUCT;

// Root of the generated model. The shipped model is blank: a run only advances model time,
// paces and calls the hooks. A project's model replaces this class with its own.
class RootSignalClass
{
public:
    void Initialize(const volatile BLOCK_CONSTRUCTOR_PARAM_STRUCT* param);
    void PreRun(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void Run(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void RunPlotStep(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void PostRun(const volatile GLOBAL_RUN_PARAM_STRUCT* run);
    void* GetInstCtrlDispDataPointer(unsigned id, int instance);
    void SetPlotWindowPointer(unsigned id, int instance, char* target, int kind);
    void GroupCustomBlkData();
};
