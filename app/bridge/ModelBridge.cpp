#include "app/bridge/ModelBridge.h"

#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/PlotTarget.h"
#include "app/core/QORVSettings.h"
#include "app/views/PanelViews.h"
#include "app/views/shared/ModelMemory.h"
#include "io/QueltMessages.h"
#include "media/OlmoMessages.h"
#include "model/runtime/ModelThreadCpu.h"
#include "model/runtime/ModelThreadWaits.h"
#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SimInterface.h"

namespace {

uint64_t InModelUnits(uint64_t ns, uint32_t divisor)
{
    return divisor == 0 ? 0 : ns / divisor;
}

// Model memory as the model runtime gives it: the one place where a plot target of any kind is
// handed to the model, always as a PlotTarget pointer (the plot callback relies on it).
class RuntimeModelMemory : public ModelMemory
{
public:
    void* Address(
        uint32_t blockId, int index, bool setDefault, int type, float defaultValue) override
    {
        return Sim_GetControlDataPointer(blockId, index, setDefault, type, defaultValue);
    }
    void RegisterPlotTarget(const PlotTargetBinding& binding) override
    {
        if (binding.target)
            Sim_SetPlotWindowPointer(binding.blockId, binding.instance,
                static_cast<void*>(binding.target), binding.target->Kind());
    }
    void ReleasePlotTarget(const PlotTargetBinding& binding) override
    {
        if (binding.target)
            Sim_SetPlotWindowPointer(
                binding.blockId, binding.instance, nullptr, binding.target->Kind());
    }
};

PanelViews* AttachedViews()
{
    const BridgeContext* context = BridgeContextSlot::Current();
    return context ? context->views : nullptr;
}

} // namespace

void RegisterBrivakCallbacks()
{
    Sim_SetPreSimFuncCallBack(SimPreSimFunc);
    Sim_SetPostSimFuncCallBack(SimPostSimFunc);
    Sim_SetTimeStepStartFuncCallBack(SimTimeStepStartFunc);
    Sim_SetTimeStepEndFuncCallBack(SimTimeStepEndFunc);
    Sim_SetPlotStepFuncCallBack(SimPlotStepFunc);
    Sim_SetUpdatePlotFunctionCallBack(BrivakPlotCallBack);
    Sim_SetGetImgDataFunctionCallBack(BrivakGetImgData);
    Sim_SetGetElapsedTimeCallBack(SimGetElapsedTime);
    Sim_SetLoadFromElementDbCallBack(SimSetLoadFromElementDbCallBack);
    Sim_SetLoadFromArrayDbCallBack(SimSetLoadFromArrayDbCallBack);
    Sim_SetSimDisplayMsgCallBack(SimDisplayMsg);
    Sim_SetSimExprEvalToIntCallBack(SimExprEvalToInt);
    Sim_SetSimExprEvalToFloatCallBack(SimExprEvalToFloat);
    Sim_SetSimGetCamDataCallBack(SimGetCamData);
    Sim_SetSimGetAudSrcDataCallBack(SimGetAudSrcData);
    Sim_SetSimSetAudSinkDataCallBack(SimSetAudSinkData);
    Sim_SetSimGetAVFileStartCallBack(SimStartAVFile);
    Sim_SetSimGetAVFileStopCallBack(SimStopAVFile);
    Sim_SetSimGetAVFileVideoCallBack(SimGetAVFileImg);
    Sim_SetSimGetAVFileAudioCallBack(SimGetAVFileAudio);
    Sim_SetSimChildProcInitCallBack(SimChildProcInit);
    Sim_SetSimChildProcStartCallBack(SimChildProcStart);
    Sim_SetSimChildProcStateCallBack(SimChildProcState);
    Sim_SetSimChildProcReadStdoutCallBack(SimChildProcReadStdout);
    Sim_SetSimChildProcReadStderrCallBack(SimChildProcReadStderr);
    Sim_SetSimChildProcDeleteCallBack(SimChildProcDelete);
    Sim_SetSimGetSensorDataCallBack(SimGetSensorData);
    Sim_SetSimSetScene2DDataCallBack(SimSetScene2DData);
    Sim_SetSimSetTTSDataCallBack(SimSetTTSData);
    Sim_SetSimGetLocalIPsCallBack(SimGetLocalIPs);
    Sim_SetSimProcessSmsCallBack(SimProcessSms);
    Sim_SetSimProcessSerialCallBack(SimProcessSerial);
    Sim_SetSimProcessBleCallBack(SimProcessBle);
}

void BrivakInitialize(SIM_PANEL_PARAM& run, Tavrel* window, BridgeContext* context)
{
    BridgeContextSlot::Attach(context);
    RegisterBrivakCallbacks();

    const uint32_t divisor = run.time_divisor;
    const QByteArray baseFolder
        = QORVSettings::Inst() ? QORVSettings::Inst()->m_baseFolder.toLatin1() : QByteArray();
    const QByteArray projectFolder = context ? context->projectFolder.toLatin1() : QByteArray();
    Sim_SetModelThreadCpu(QORVSettings::Inst() ? QORVSettings::Inst()->m_modelCpu : -1);
    Sim_SetModelThreadSpin(QORVSettings::Inst() && QORVSettings::Inst()->m_modelSpin ? 1 : 0);
    Sim_Initialize(InModelUnits(run.time_step, divisor), InModelUnits(run.plot_step, divisor),
        InModelUnits(run.end_time, divisor), run.plot_points, window, baseFolder.constData(),
        projectFolder.constData(), run.real_time_factor);

    Quelt_SetSimDisplayMsgCallBack(SimDisplayMsg);
    SimOLMO_SetSimDisplayMsgCallBack(SimDisplayMsg);
}

void SimUpdateControlPlotValues()
{
    RuntimeModelMemory memory;
    if (PanelViews* views = AttachedViews())
        views->Bind(memory);
}

void SimReleasePlotTargets()
{
    RuntimeModelMemory memory;
    if (PanelViews* views = AttachedViews())
        views->Release(memory);
}

void* SimGetControlDataPointer(unsigned id, float defaultValue, bool setDefault, int type)
{
    return Sim_GetControlDataPointer(id, 0, setDefault, type, defaultValue);
}

int64_t SimCurrentTimeStep()
{
    return Sim_CurrentTimeStep();
}
void SimRun()
{
    Sim_Run();
}
void SimPause()
{
    Sim_Pause();
}
void SimStop()
{
    Sim_Stop();
}
void SimExit()
{
    Sim_Exit();
}
bool SimIsRunning()
{
    return Sim_IsRunning();
}
bool SimIsPaused()
{
    return Sim_IsPaused();
}
bool SimIsStopped()
{
    return Sim_IsStopped();
}
