// The oscillator example's root model (see OscillatorModel.h). It replaces the blank root of the
// model runtime in the example's own libBrivak.so.
//
// Threads: the model thread runs the phases; the GUI thread reads and writes the variables
// through the addresses it got, and hands plot targets over while the model is stopped (atomics,
// since a binding may still arrive while a run starts).

#include "model/root/RootSignalClass.h"

#include "examples/oscillator/model/OscillatorModel.h"
#include "model/runtime/SimCallbacks.h"

#include <atomic>
#include <cmath>

using namespace OscillatorModel;

namespace {

struct OscillatorState
{
    float force = 0.0f;
    float damping = kDefaultDamping;
    float drive = kDefaultDrive;
    float driveFrequency = kDefaultDriveFrequency;
    float driveOn = kDefaultDriveOn;
    float kick = 0.0f;
    double phase = 0.0;
    float position = 1.0f;
    float velocity = 0.0f;
    double stiffness = kDefaultStiffness;
    double mass = kDefaultMass;
    double time = 0.0;
};

OscillatorState g_state;
std::atomic<char*> g_plotTargets[kPlotChannels] = { nullptr, nullptr };
std::atomic<int> g_plotKinds[kPlotChannels] = { 0, 0 };

// Spring constant and mass from the database when the project has them.
void LoadParameters()
{
    if (!Sim_LoadFromArrayDataBase)
        return;
    double values[2] = { kDefaultStiffness, kDefaultMass };
    if (Sim_LoadFromArrayDataBase(1, 0, 0, nullptr, nullptr, nullptr, nullptr, values) >= 2
        && values[1] > 0.0) {
        g_state.stiffness = values[0];
        g_state.mass = values[1];
    }
}

// The inputs are written by the panel's controls on the GUI thread, and the outputs read there,
// while the model runs: each is one relaxed atomic load or store of its width, the counterpart
// of the controls' relaxed stores.
float ReadInput(const float& input)
{
    float value;
    __atomic_load(&input, &value, __ATOMIC_RELAXED);
    return value;
}

void WriteOutput(float& output, float value)
{
    __atomic_store(&output, &value, __ATOMIC_RELAXED);
}

} // namespace

void RootSignalClass::Initialize(const volatile BLOCK_CONSTRUCTOR_PARAM_STRUCT* param)
{
    m_constructorValue = uint32_t(param->value1);
    m_preRunCount = 0;
    g_state = OscillatorState();
    LoadParameters();
}

void RootSignalClass::PreRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    ++m_preRunCount;
}

void RootSignalClass::Run(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    OscillatorState& s = g_state;
    const double drive
        = double(ReadInput(s.driveOn)) * double(ReadInput(s.drive)) * std::sin(s.phase);
    const double accel = (double(ReadInput(s.force)) + double(ReadInput(s.kick)) + drive
                             - double(ReadInput(s.damping)) * s.velocity - s.stiffness * s.position)
        / s.mass;
    s.phase = std::fmod(s.phase + double(ReadInput(s.driveFrequency)) * kStepSeconds, 2.0 * M_PI);
    // Semi-implicit Euler: stable for the stiff end of the slider ranges at a 1 ms step.
    const float velocity = float(s.velocity + accel * kStepSeconds);
    WriteOutput(s.velocity, velocity);
    WriteOutput(s.position, float(s.position + double(velocity) * kStepSeconds));
    s.time += kStepSeconds;
}

void RootSignalClass::RunPlotStep(const volatile GLOBAL_RUN_PARAM_STRUCT* run)
{
    // Model time counts 10 microsecond units; the plot callback takes the project's unit.
    const uint64_t time = run->model_time.load(std::memory_order_relaxed) * 10000 / kTimeDivisorNs;
    float values[kPlotChannels] = { g_state.position, g_state.velocity };
    for (int i = 0; i < kPlotChannels; ++i) {
        char* target = g_plotTargets[i].load(std::memory_order_acquire);
        if (target && UpdatePlotData)
            UpdatePlotData(
                time, g_plotKinds[i].load(std::memory_order_relaxed), target, kPlotId, &values[i]);
    }
}

void RootSignalClass::PostRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
}

void* RootSignalClass::GetInstCtrlDispDataPointer(unsigned id, int instance)
{
    if (instance != 0)
        return nullptr;
    switch (id) {
    case kForceId:
        return &g_state.force;
    case kDampingId:
        return &g_state.damping;
    case kDriveId:
        return &g_state.drive;
    case kDriveFrequencyId:
        return &g_state.driveFrequency;
    case kDriveOnId:
        return &g_state.driveOn;
    case kKickId:
        return &g_state.kick;
    case kPositionId:
        return &g_state.position;
    case kVelocityId:
        return &g_state.velocity;
    default:
        return nullptr;
    }
}

void RootSignalClass::SetPlotWindowPointer(unsigned id, int instance, char* target, int kind)
{
    if (id != kPlotId || instance < 0 || instance >= kPlotChannels)
        return;
    g_plotKinds[instance].store(kind, std::memory_order_relaxed);
    g_plotTargets[instance].store(target, std::memory_order_release);
}

void RootSignalClass::GroupCustomBlkData()
{
}
