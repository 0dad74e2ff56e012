/*
 * Stands in for the application in runtime tests: it finds the model runtime's functions by name,
 * gives the runtime a full set of callbacks and answers them while the model runs. The callbacks
 * are static functions that carry no context, so they find the live harness through one global
 * pointer, which the constructor sets and the destructor clears. A test resolves the entry points,
 * builds a harness, registers the callbacks and then initializes the model, in that order. What
 * comes back lands in atomic counters, a message list under its own mutex and a run clock under
 * another.
 */
#include "ModelBridgeHarness.h"

#include <cmath>
#include <dlfcn.h>

namespace {

// The callbacks take no user pointer, so this is their only way to an instance. It is null
// whenever no harness exists.
std::atomic<ModelBridgeHarness*> g_current { nullptr };

// dlsym gives an untyped address, and the cast applies the signature the caller names. A missing
// symbol comes back as a null function pointer, so callers test the result before using it.
template <typename Func> Func Lookup(void* library, const char* name)
{
    return reinterpret_cast<Func>(dlsym(library, name));
}

} // namespace

// Never fails by itself: an entry point that is not found stays null, and IsComplete tells the
// caller about it.
SimApi SimApi::Resolve(void* library)
{
    SimApi api;
    // decltype of the member takes the type from the runtime's own declaration, so a changed
    // signature there carries through to the cast without an edit here.
    api.initialize = Lookup<decltype(initialize)>(library, "Sim_Initialize");
    api.run = Lookup<decltype(run)>(library, "Sim_Run");
    api.pause = Lookup<decltype(pause)>(library, "Sim_Pause");
    api.stop = Lookup<decltype(stop)>(library, "Sim_Stop");
    api.exit = Lookup<decltype(exit)>(library, "Sim_Exit");
    api.isRunning = Lookup<decltype(isRunning)>(library, "Sim_IsRunning");
    api.isPaused = Lookup<decltype(isPaused)>(library, "Sim_IsPaused");
    api.isStopped = Lookup<decltype(isStopped)>(library, "Sim_IsStopped");
    api.currentTimeStep = Lookup<decltype(currentTimeStep)>(library, "Sim_CurrentTimeStep");
    return api;
}

bool SimApi::IsComplete() const
{
    return initialize && run && pause && stop && exit && isRunning && isPaused && isStopped
        && currentTimeStep;
}

// The application's callbacks. Each notes its number; the hooks, the run clock and the
// message callback also do what the model bridge does with them.
struct HarnessCallbacks
{
    // Dereferences without a null check, so a callback may arrive only while a harness lives. The
    // acquire load pairs with the release store in the constructor, which makes the constructed
    // members visible to the model thread.
    static ModelBridgeHarness& H() { return *g_current.load(std::memory_order_acquire); }
    static void Reached(int number) { H().m_lastCallback.store(number); }

    // The number is stored before the counter rises, so a test that has seen the new count finds
    // this number or that of a later callback in m_lastCallback.
    static void PreSim() { Reached(1), ++H().m_preSimCalls; }
    static void PostSim() { Reached(2), ++H().m_postSimCalls; }
    static void StepStart()
    {
        Reached(3), ++H().m_stepStartCalls;
        // The pointer is loaded once into a local, so the value tested is the value called even if
        // a test clears it in between. The action runs on the calling thread and holds up the step
        // until it returns.
        if (auto action = H().m_stepStartAction.load())
            action();
    }
    static void StepEnd() { Reached(4), ++H().m_stepEndCalls; }
    static void PlotStep() { Reached(5), ++H().m_plotStepCalls; }
    static void Plot(uint64_t, int, char*, uint32_t, void*) { Reached(6); }
    // The comma expression notes the number first and then yields the neutral result. The other
    // data callbacks below use the same form.
    static bool GetImgData(const char*, unsigned char*, int, int, int) { return Reached(7), false; }
    static uint64_t ElapsedTime(bool restart, bool sync)
    {
        Reached(8);
        return H().RunClock(restart, sync);
    }
    static int ElementDb(int64_t, int64_t, int, int32_t**, int64_t**, float**, double**)
    {
        return Reached(9), 0;
    }
    static int ArrayDb(int64_t, int64_t, int, uint8_t*, int32_t*, int64_t*, float*, double*)
    {
        return Reached(10), 0;
    }
    static void DisplayMsg(const char* text, int, unsigned long, unsigned char)
    {
        Reached(11);
        // Messages may come from several threads at once, and Messages() copies the list under
        // this same mutex.
        std::lock_guard<std::mutex> lock(H().m_messageMutex);
        // A null text becomes an empty entry, because building a std::string from a null pointer
        // is undefined.
        H().m_messages.emplace_back(text ? text : "");
    }
    static int ExprInt(const char*) { return Reached(12), 0; }
    static float ExprFloat(const char*) { return Reached(13), 0.0f; }
    static int CamData(int, unsigned char*, int) { return Reached(14), 0; }
    static int AudSrc(unsigned char*, int) { return Reached(15), 0; }
    static int AudSink(unsigned char*, int) { return Reached(16), 0; }
    static void AVStart(uint32_t) { Reached(17); }
    static void AVStop(uint32_t) { Reached(18); }
    static int AVVideo(uint32_t, unsigned char*, int) { return Reached(19), 0; }
    static int AVAudio(uint32_t, unsigned char*, int) { return Reached(20), 0; }
    static void* ChildInit(const char*, const char*, char, const char*, const char*, bool)
    {
        return Reached(21), nullptr;
    }
    static bool ChildStart(void*, int, bool) { return Reached(22), false; }
    static int ChildState(void*) { return Reached(23), -2; }
    static int ChildStdout(void*, char*, int) { return Reached(24), 0; }
    static int ChildStderr(void*, char*, int) { return Reached(25), 0; }
    static void ChildDelete(void*) { Reached(26); }
    static void Sensor(int, float*) { Reached(27); }
    static void Scene2D(uint32_t, float*, int*, int*, float*, int*, int*, float*, int*, int*,
        float*, int*, int*, float*, int*, int*, float*, uint8_t*, int*, uint8_t*, uint8_t*)
    {
        Reached(28);
    }
    static void TTS(uint32_t, int, int, int, char*, int*) { Reached(29); }
    static int LocalIPs(char*, int, bool, bool, bool) { return Reached(30), 0; }
    static void Sms(unsigned char*, int, unsigned char*, int) { Reached(31); }
    static int Serial(unsigned char*, int, bool, int) { return Reached(32), 0; }
    static void Ble(unsigned char*, int, unsigned char*, int, unsigned char*, int, int)
    {
        Reached(33);
    }
};

namespace {

// Looks the setter up by name and hands it the callback (null when clearing), with the setter's
// own type.
#define QORV_REGISTER(setter, callback)                                                            \
    do {                                                                                           \
        auto set = Lookup<decltype(&::setter)>(library, #setter);                                  \
        if (!set)                                                                                  \
            return false;                                                                          \
        set(clear ? nullptr : &HarnessCallbacks::callback);                                        \
    } while (0)

// The macro returns from this function at the first setter it can't find, so a false result can
// mean a partly finished job. If the fifth setter were missing, the first four would keep their
// new value and the 28 after it would be untouched. The order of the lines matches the numbers
// passed to Reached, so keep both in step when adding a callback.
bool RegisterAll(void* library, bool clear)
{
    QORV_REGISTER(Sim_SetPreSimFuncCallBack, PreSim);
    QORV_REGISTER(Sim_SetPostSimFuncCallBack, PostSim);
    QORV_REGISTER(Sim_SetTimeStepStartFuncCallBack, StepStart);
    QORV_REGISTER(Sim_SetTimeStepEndFuncCallBack, StepEnd);
    QORV_REGISTER(Sim_SetPlotStepFuncCallBack, PlotStep);
    QORV_REGISTER(Sim_SetUpdatePlotFunctionCallBack, Plot);
    QORV_REGISTER(Sim_SetGetImgDataFunctionCallBack, GetImgData);
    QORV_REGISTER(Sim_SetGetElapsedTimeCallBack, ElapsedTime);
    QORV_REGISTER(Sim_SetLoadFromElementDbCallBack, ElementDb);
    QORV_REGISTER(Sim_SetLoadFromArrayDbCallBack, ArrayDb);
    QORV_REGISTER(Sim_SetSimDisplayMsgCallBack, DisplayMsg);
    QORV_REGISTER(Sim_SetSimExprEvalToIntCallBack, ExprInt);
    QORV_REGISTER(Sim_SetSimExprEvalToFloatCallBack, ExprFloat);
    QORV_REGISTER(Sim_SetSimGetCamDataCallBack, CamData);
    QORV_REGISTER(Sim_SetSimGetAudSrcDataCallBack, AudSrc);
    QORV_REGISTER(Sim_SetSimSetAudSinkDataCallBack, AudSink);
    QORV_REGISTER(Sim_SetSimGetAVFileStartCallBack, AVStart);
    QORV_REGISTER(Sim_SetSimGetAVFileStopCallBack, AVStop);
    QORV_REGISTER(Sim_SetSimGetAVFileVideoCallBack, AVVideo);
    QORV_REGISTER(Sim_SetSimGetAVFileAudioCallBack, AVAudio);
    QORV_REGISTER(Sim_SetSimChildProcInitCallBack, ChildInit);
    QORV_REGISTER(Sim_SetSimChildProcStartCallBack, ChildStart);
    QORV_REGISTER(Sim_SetSimChildProcStateCallBack, ChildState);
    QORV_REGISTER(Sim_SetSimChildProcReadStdoutCallBack, ChildStdout);
    QORV_REGISTER(Sim_SetSimChildProcReadStderrCallBack, ChildStderr);
    QORV_REGISTER(Sim_SetSimChildProcDeleteCallBack, ChildDelete);
    QORV_REGISTER(Sim_SetSimGetSensorDataCallBack, Sensor);
    QORV_REGISTER(Sim_SetSimSetScene2DDataCallBack, Scene2D);
    QORV_REGISTER(Sim_SetSimSetTTSDataCallBack, TTS);
    QORV_REGISTER(Sim_SetSimGetLocalIPsCallBack, LocalIPs);
    QORV_REGISTER(Sim_SetSimProcessSmsCallBack, Sms);
    QORV_REGISTER(Sim_SetSimProcessSerialCallBack, Serial);
    QORV_REGISTER(Sim_SetSimProcessBleCallBack, Ble);
    return true;
}

#undef QORV_REGISTER

// Integer division by zero is undefined, so a zero divisor gives 0. The quotient is cut, not
// rounded: 1999 with divisor 1000 gives 1.
uint64_t Divided(uint64_t value, uint32_t divisor)
{
    return divisor == 0 ? 0 : value / divisor;
}

} // namespace

ModelBridgeHarness::ModelBridgeHarness(SimApi api)
    : m_api(api)
    , m_timerStart(std::chrono::steady_clock::now())
{
    // Published in the body, after the member initializers, so a callback never finds a half-built
    // harness. A harness built later takes over as the current one.
    g_current.store(this, std::memory_order_release);
}

ModelBridgeHarness::~ModelBridgeHarness()
{
    // From here on a callback would dereference null. The model thread must have ended, or the
    // callbacks must be unregistered, before the harness goes.
    g_current.store(nullptr, std::memory_order_release);
}

ModelBridgeHarness* ModelBridgeHarness::Current()
{
    return g_current.load(std::memory_order_acquire);
}

bool ModelBridgeHarness::RegisterCallbacks(void* library)
{
    return RegisterAll(library, false);
}

bool ModelBridgeHarness::UnregisterCallbacks(void* library)
{
    return RegisterAll(library, true);
}

void ModelBridgeHarness::Initialize(
    const SIM_PANEL_PARAM& para, void* mainWidget, const char* deployPath, const char* projectPath)
{
    // The factor and the clock must be ready before the runtime starts, since its callbacks can
    // ask for the time. RunClock reads m_factor under the clock mutex but it is written here
    // without it, so call this only while no model thread is using the clock.
    m_factor = para.real_time_factor;
    ResetRunClock();
    m_api.initialize(Divided(para.time_step, para.time_divisor),
        Divided(para.plot_step, para.time_divisor), Divided(para.end_time, para.time_divisor),
        para.plot_points, mainWidget, deployPath, projectPath, para.real_time_factor);
}

// The time is an offset plus what the timer has counted since its last start. With an offset of 2
// s and 0.5 s on the timer, a call with both flags set moves the offset to 2.5 s, restarts the
// timer and returns 2.5 s. Restart alone drops the 0.5 s and returns 2 s.
uint64_t ModelBridgeHarness::RunClock(bool restart, bool sync)
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    // One reading serves both as the end of the old interval and the start of the next, so no time
    // is lost between them.
    const auto now = std::chrono::steady_clock::now();
    int64_t elapsed
        = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_timerStart).count();
    if (sync) {
        const int64_t unsnapped = m_offsetNs + elapsed;
        m_offsetNs = unsnapped;
        // Only at a factor of about 1 may the offset snap to the model's own time, which hides
        // small drift. With 2.50 s on the clock and the model at 2.52 s, the 20 ms gap is inside
        // the limit of 49999999 ns and the offset becomes 2.52 s. A gap of 50 ms leaves the offset
        // at 2.50 s.
        if (std::fabs(m_factor - 1.0) < 1e-6) {
            // Called with the clock mutex held, which is not recursive, so this entry point must
            // not lead back into the run clock.
            const double modelNs = double(m_api.currentTimeStep()) / m_factor;
            if (std::fabs(modelNs - double(unsnapped)) <= 49999999.0)
                m_offsetNs = int64_t(modelNs);
        }
    }
    // Comes after the sync step, which still needs the old elapsed value.
    if (restart) {
        m_timerStart = now;
        elapsed = 0;
    }
    return uint64_t(m_offsetNs + elapsed);
}

void ModelBridgeHarness::ResetRunClock()
{
    // Offset and timer change under one lock, so RunClock can't combine an old offset with a new
    // start.
    std::lock_guard<std::mutex> lock(m_clockMutex);
    m_offsetNs = 0;
    m_timerStart = std::chrono::steady_clock::now();
}

// Returns a copy made under the lock, so a test can walk it while the model goes on adding
// messages.
std::vector<std::string> ModelBridgeHarness::Messages() const
{
    std::lock_guard<std::mutex> lock(m_messageMutex);
    return m_messages;
}
