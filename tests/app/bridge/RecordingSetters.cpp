// Stand-ins for the model runtime's 33 setters and its plot-target registration, linked into
// this test in place of the ones of libBrivak.so, so that what the bridge handed over can be
// read back.

#include "RecordingSetters.h"

#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SimInterface.h"

// The list is a function-local static, so it exists from the first call on, even if a setter runs
// during another file's static initialisation. It is returned by reference and keeps growing for
// the life of the process, so a test that wants only its own calls has to clear it first. Access
// is not locked.
std::vector<RecordedSetter>& RecordedSetters()
{
    static std::vector<RecordedSetter> calls;
    return calls;
}

namespace {
// A template, because the setters take different function pointer types. The cast to void* brings
// them into one list; a reader has to cast the expected function the same way to compare.
template <typename F> void Record(const char* setter, F callback)
{
    RecordedSetters().push_back({ setter, reinterpret_cast<void*>(callback) });
}
} // namespace

// The name serves twice, as the function defined and, through #name, as the recorded text.
// Sim_SetPreSimFuncCallBack thus records the string "Sim_SetPreSimFuncCallBack" with its callback.
// The text matters because several setters share one callback type.
#define QORV_RECORDING_SETTER(name, type)                                                          \
    void name(type callback)                                                                       \
    {                                                                                              \
        Record(#name, callback);                                                                   \
    }

extern "C" {
// C linkage leaves the names unmangled, so they must be spelled exactly as the callers link them.
QORV_RECORDING_SETTER(Sim_SetPreSimFuncCallBack, SimHookFunc)
QORV_RECORDING_SETTER(Sim_SetPostSimFuncCallBack, SimHookFunc)
QORV_RECORDING_SETTER(Sim_SetTimeStepStartFuncCallBack, SimHookFunc)
QORV_RECORDING_SETTER(Sim_SetTimeStepEndFuncCallBack, SimHookFunc)
QORV_RECORDING_SETTER(Sim_SetPlotStepFuncCallBack, SimHookFunc)
QORV_RECORDING_SETTER(Sim_SetUpdatePlotFunctionCallBack, SimUpdatePlotFunc)
QORV_RECORDING_SETTER(Sim_SetGetImgDataFunctionCallBack, SimGetImgDataFunc)
QORV_RECORDING_SETTER(Sim_SetGetElapsedTimeCallBack, SimGetElapsedTimeFunc)
QORV_RECORDING_SETTER(Sim_SetLoadFromElementDbCallBack, SimLoadFromElementDbFunc)
QORV_RECORDING_SETTER(Sim_SetLoadFromArrayDbCallBack, SimLoadFromArrayDbFunc)
QORV_RECORDING_SETTER(Sim_SetSimDisplayMsgCallBack, SimDisplayMsgFunc)
QORV_RECORDING_SETTER(Sim_SetSimExprEvalToIntCallBack, SimExprEvalToIntFunc)
QORV_RECORDING_SETTER(Sim_SetSimExprEvalToFloatCallBack, SimExprEvalToFloatFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetCamDataCallBack, SimGetCamDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetAudSrcDataCallBack, SimAudioDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimSetAudSinkDataCallBack, SimAudioDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetAVFileStartCallBack, SimAVFileControlFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetAVFileStopCallBack, SimAVFileControlFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetAVFileVideoCallBack, SimAVFileDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetAVFileAudioCallBack, SimAVFileDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimChildProcInitCallBack, SimChildProcInitFunc)
QORV_RECORDING_SETTER(Sim_SetSimChildProcStartCallBack, SimChildProcStartFunc)
QORV_RECORDING_SETTER(Sim_SetSimChildProcStateCallBack, SimChildProcStateFunc)
QORV_RECORDING_SETTER(Sim_SetSimChildProcReadStdoutCallBack, SimChildProcReadFunc)
QORV_RECORDING_SETTER(Sim_SetSimChildProcReadStderrCallBack, SimChildProcReadFunc)
QORV_RECORDING_SETTER(Sim_SetSimChildProcDeleteCallBack, SimChildProcDeleteFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetSensorDataCallBack, SimGetSensorDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimSetScene2DDataCallBack, SimSetScene2DDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimSetTTSDataCallBack, SimSetTTSDataFunc)
QORV_RECORDING_SETTER(Sim_SetSimGetLocalIPsCallBack, SimGetLocalIPsFunc)
QORV_RECORDING_SETTER(Sim_SetSimProcessSmsCallBack, SimProcessSmsFunc)
QORV_RECORDING_SETTER(Sim_SetSimProcessSerialCallBack, SimProcessSerialFunc)
QORV_RECORDING_SETTER(Sim_SetSimProcessBleCallBack, SimProcessBleFunc)
}

// Plot targets have a list of their own, so the order between a setter call and a plot-target call
// is not recorded.
std::vector<RecordedPlotTarget>& RecordedPlotTargets()
{
    static std::vector<RecordedPlotTarget> calls;
    return calls;
}

extern "C" {
void Sim_SetPlotWindowPointer(uint32_t id, int instance, void* target, int kind)
{
    // The target is stored as a bare pointer and is not dereferenced, so any address, null
    // included, can be registered.
    RecordedPlotTargets().push_back({ id, instance, target, kind });
}
}
