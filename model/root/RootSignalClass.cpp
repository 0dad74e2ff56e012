#include "model/root/RootSignalClass.h"

void RootSignalClass::Initialize(const volatile BLOCK_CONSTRUCTOR_PARAM_STRUCT* param)
{
    m_constructorValue = uint32_t(param->value1);
    m_preRunCount = 0;
}

void RootSignalClass::PreRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    ++m_preRunCount;
}

void RootSignalClass::Run(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
}
void RootSignalClass::RunPlotStep(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
}
void RootSignalClass::PostRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
}
void* RootSignalClass::GetInstCtrlDispDataPointer(unsigned, int)
{
    return nullptr;
}
void RootSignalClass::SetPlotWindowPointer(unsigned, int, char*, int)
{
}
void RootSignalClass::GroupCustomBlkData()
{
}
