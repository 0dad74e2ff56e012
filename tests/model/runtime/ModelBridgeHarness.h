#pragma once

#include "app/core/SimPanelParam.h"
#include "model/runtime/SimCallbacks.h"
#include "model/runtime/SimInterface.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The model runtime's entry points, looked up by name: in a test linked with the runtime
// (which exports its symbols) or in a loaded libBrivak.so.
struct SimApi
{
    decltype(&Sim_Initialize) initialize = nullptr;
    decltype(&Sim_Run) run = nullptr;
    decltype(&Sim_Pause) pause = nullptr;
    decltype(&Sim_Stop) stop = nullptr;
    decltype(&Sim_Exit) exit = nullptr;
    decltype(&Sim_IsRunning) isRunning = nullptr;
    decltype(&Sim_IsPaused) isPaused = nullptr;
    decltype(&Sim_IsStopped) isStopped = nullptr;
    decltype(&Sim_CurrentTimeStep) currentTimeStep = nullptr;

    // `library` is a dlopen handle, or RTLD_DEFAULT for the runtime linked into the test.
    static SimApi Resolve(void* library);
    bool IsComplete() const;
};

// The application's side of the model interface, as the model bridge provides it: registers
// all 33 callbacks, starts the model with the run parameters, keeps the run clock (offset plus
// a monotonic timer, under one mutex) and records what the model called.
//
// One instance at a time is current; its callbacks run on the model thread (hooks, run clock)
// or any thread (messages). Counters are atomics the test thread reads while the model runs.
class ModelBridgeHarness
{
public:
    // The 33 callbacks, numbered in registration order (1 = pre-sim hook ... 33 = BLE).
    static constexpr int kCallbackCount = 33;

    explicit ModelBridgeHarness(SimApi api);
    ~ModelBridgeHarness();

    // Registers every callback through the setters found in `library` (see SimApi::Resolve);
    // false when a setter is missing.
    bool RegisterCallbacks(void* library);
    // Hands every setter null, so no pointer leads to this harness any more.
    bool UnregisterCallbacks(void* library);
    // As the model bridge does: times divided by the time divisor (0 when it is 0).
    void Initialize(const SIM_PANEL_PARAM& para, void* mainWidget, const char* deployPath,
        const char* projectPath);

    // The run clock; the model loop calls it through Sim_GetElapsedTime.
    uint64_t RunClock(bool restart, bool sync);
    // GUI side before a run from stopped: offset back to 0, timer restarted.
    void ResetRunClock();

    std::vector<std::string> Messages() const;
    const SimApi& Api() const { return m_api; }

    static ModelBridgeHarness* Current();

    std::atomic<int> m_preSimCalls { 0 };
    std::atomic<int> m_postSimCalls { 0 };
    std::atomic<int> m_stepStartCalls { 0 };
    std::atomic<int> m_stepEndCalls { 0 };
    std::atomic<int> m_plotStepCalls { 0 };
    std::atomic<int> m_lastCallback { 0 }; // number of the last callback reached
    // Extra work done inside the step-start hook (set while the model is stopped).
    std::atomic<void (*)()> m_stepStartAction { nullptr };

private:
    SimApi m_api;
    double m_factor = 1.0;

    mutable std::mutex m_clockMutex;
    std::chrono::steady_clock::time_point m_timerStart;
    int64_t m_offsetNs = 0;

    mutable std::mutex m_messageMutex;
    std::vector<std::string> m_messages;

    friend struct HarnessCallbacks;
};
