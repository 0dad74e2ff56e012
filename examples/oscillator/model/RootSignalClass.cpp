// The oscillator example's root model (see OscillatorModel.h). It replaces the blank root of the
// model runtime in the example's own libBrivak.so.
//
// Threads: the model thread runs the phases; the GUI thread reads and writes the variables
// through the addresses it got, and hands plot targets over while the model is stopped (atomics,
// since a binding may still arrive while a run starts).

#include "model/root/RootSignalClass.h"

#include "examples/oscillator/model/AudioDemo.h"
#include "examples/oscillator/model/DevicesDemo.h"
#include "examples/oscillator/model/LinksDemo.h"
#include "examples/oscillator/model/OscillatorModel.h"
#include "examples/oscillator/model/SceneDemo.h"
#include "examples/oscillator/model/SerialDemo.h"
#include "examples/oscillator/model/SmsDemo.h"
#include "model/runtime/SimCallbacks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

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
    float offsets[kOffsets] = { 0.0f, 0.0f };
    int32_t keys[kKeyWords] = {};
    double phase = 0.0;
    float position = 1.0f;
    float velocity = 0.0f;
    float energy = 0.0f;
    float driveForce = 0.0f; // D A sin(phi) of the last step, for the plot
    float boardPosition = 0.0f;
    int32_t boardQos = -1;
    float boardQosShown = -1.0f;
    double stiffness = kDefaultStiffness;
    double mass = kDefaultMass;
    double time = 0.0;
};

OscillatorState g_state;

// The data views' model memory. The panel reads the history and the image in place while the
// model writes them; the first byte of each terminal buffer is its hand-over flag.
struct DataViews
{
    float history[kHistoryColumns * kHistoryRows] = {};
    int historyNext = 0;
    unsigned char image[kImageLineBytes * kImageHeight] = {};
    int32_t input[260] = {}; // keyboard and mouse block of the image window
    char toPanel[kTerminalBytes] = {};
    char fromPanel[kTerminalBytes] = {};
    double nextReport = 0.0;
};

DataViews g_views;
std::atomic<char*> g_plotTargets[kPlotTargets] = {};
std::atomic<int> g_plotKinds[kPlotTargets] = {};
constexpr uint32_t kPlotIds[kPlotTargets]
    = { kDrivePlotId, kPositionPlotId, kVelocityPlotId, kPhasePlotId, kOrbitPlotId };

int PlotTargetOf(unsigned id)
{
    for (int i = 0; i < kPlotTargets; ++i)
        if (kPlotIds[i] == id)
            return i;
    return -1;
}

// The panel writes the inputs and reads the outputs from the GUI thread, one aligned store or
// load of each variable at a time; the model does the same on its side.
float Shared(const float& variable)
{
    float value;
    __atomic_load(&variable, &value, __ATOMIC_RELAXED);
    return value;
}

void SetShared(float& variable, float value)
{
    __atomic_store(&variable, &value, __ATOMIC_RELAXED);
}

bool KeyHeld(const int32_t& word)
{
    return __atomic_load_n(&word, __ATOMIC_RELAXED) != 0;
}

// Back to the start values. The panel and the board keep reading and writing the variables
// while the model prepares a run, so the shared ones are stored one word at a time, as above.
void ResetState(OscillatorState& s)
{
    const OscillatorState fresh;
    for (float OscillatorState::*shared : { &OscillatorState::force, &OscillatorState::damping,
             &OscillatorState::drive, &OscillatorState::driveFrequency, &OscillatorState::driveOn,
             &OscillatorState::kick, &OscillatorState::position, &OscillatorState::velocity,
             &OscillatorState::energy, &OscillatorState::driveForce,
             &OscillatorState::boardPosition, &OscillatorState::boardQosShown })
        SetShared(s.*shared, fresh.*shared);
    for (int i = 0; i < kOffsets; ++i)
        SetShared(s.offsets[i], fresh.offsets[i]);
    for (int i = 0; i < kKeyWords; ++i)
        __atomic_store_n(&s.keys[i], fresh.keys[i], __ATOMIC_RELAXED);
    __atomic_store_n(&s.boardQos, fresh.boardQos, __ATOMIC_RELAXED);
    // Only the model uses these.
    s.phase = fresh.phase;
    s.stiffness = fresh.stiffness;
    s.mass = fresh.mass;
    s.time = fresh.time;
}

// The keyboard control's push: Right pushes forward, Left back.
double KeyPush(const OscillatorState& s)
{
    return (KeyHeld(s.keys[kRightKeyWord]) ? kKeyPush : 0.0f)
        - (KeyHeld(s.keys[kLeftKeyWord]) ? kKeyPush : 0.0f);
}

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

// Hands a line to the panel when the panel has taken the previous one: the text first, then the
// flag byte with release order.
bool SendToPanel(const char* text)
{
    char* buffer = g_views.toPanel;
    if (__atomic_load_n(&buffer[0], __ATOMIC_ACQUIRE) != 0)
        return false;
    const size_t length = std::min(std::strlen(text), size_t(kTerminalBytes - 1));
    std::memcpy(buffer + 1, text + 1, length > 0 ? length - 1 : 0);
    buffer[length] = 0;
    __atomic_store_n(&buffer[0], length > 0 ? text[0] : 0, __ATOMIC_RELEASE);
    return true;
}

// The terminal: a status line every second of model time, and an answer to each panel line.
void ServeTerminal(double time, float position)
{
    char* line = g_views.fromPanel;
    if (__atomic_load_n(&line[0], __ATOMIC_ACQUIRE) != 0) {
        char text[kTerminalBytes + 16];
        std::snprintf(text, sizeof(text), "got: %.*s", kTerminalBytes - 1, line);
        if (SendToPanel(text))
            __atomic_store_n(&line[0], char(0), __ATOMIC_RELEASE);
        return;
    }
    if (time < g_views.nextReport)
        return;
    char text[kTerminalBytes];
    std::snprintf(text, sizeof(text), "t=%.1f s x=%+.3f m", time, double(position));
    if (SendToPanel(text))
        g_views.nextReport = time + kReportSeconds;
}

// The mass as a block on a spring over a dark scale; yellow while the left button is held over
// the image, red otherwise.
void DrawImage(float position)
{
    unsigned char* image = g_views.image;
    const bool held = (__atomic_load_n(&g_views.input[256], __ATOMIC_RELAXED) & 1) != 0;
    const int centre = kImageWidth / 2 + int(std::lround(double(position) * 30.0));
    const int left = std::clamp(centre - 8, 0, kImageWidth - 1);
    const int right = std::clamp(centre + 8, 0, kImageWidth - 1);
    for (int y = 0; y < kImageHeight; ++y) {
        unsigned char* row = image + y * kImageLineBytes;
        for (int x = 0; x < kImageWidth; ++x) {
            unsigned char* p = row + x * 3;
            const bool mass = x >= left && x <= right && y >= 45 && y < 75;
            const bool spring = x < left && y >= 58 && y < 62 && ((x / 4) % 2 == 0);
            const bool tick = y >= 100 && y < 104 + ((x % 30 == 0) ? 6 : 0) && (x % 10 == 0);
            if (mass) {
                p[0] = 230;
                p[1] = held ? 210 : 40;
                p[2] = 40;
            } else if (spring || tick) {
                p[0] = p[1] = p[2] = 200;
            } else {
                p[0] = 20;
                p[1] = 30;
                p[2] = static_cast<unsigned char>(60 + y / 2);
            }
        }
    }
}

} // namespace

void RootSignalClass::Initialize(const volatile BLOCK_CONSTRUCTOR_PARAM_STRUCT* param)
{
    m_constructorValue = uint32_t(param->value1);
    m_preRunCount = 0;
    ResetState(g_state);
    g_views.historyNext = 0;
    g_views.nextReport = 0.0;
    AudioDemo::Reset();
    DevicesDemo::Reset();
    LoadParameters();
    SerialDemo::Reset();
    SmsDemo::Reset();
}

void RootSignalClass::PreRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    ++m_preRunCount;
}

void RootSignalClass::Run(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    OscillatorState& s = g_state;
    SmsDemo::Step(s.position, s.velocity, s.force);
    const double drive = double(Shared(s.driveOn)) * double(Shared(s.drive)) * std::sin(s.phase);
    const double force = double(Shared(s.force)) + double(Shared(s.offsets[0]))
        + double(Shared(s.kick)) + KeyPush(s) + drive;
    const double damping = double(Shared(s.damping)) + double(Shared(s.offsets[1]));
    const double accel = (force - damping * s.velocity - s.stiffness * s.position) / s.mass;
    s.driveForce = float(drive);
    s.phase = std::fmod(s.phase + double(Shared(s.driveFrequency)) * kStepSeconds, 2.0 * M_PI);
    // Semi-implicit Euler: stable for the stiff end of the slider ranges at a 1 ms step.
    const float velocity = float(s.velocity + accel * kStepSeconds);
    SetShared(s.velocity, velocity);
    const double position = s.position + double(velocity) * kStepSeconds;
    SetShared(s.position, float(position));
    SetShared(s.energy,
        float(
            0.5 * s.mass * double(velocity) * velocity + 0.5 * s.stiffness * position * position));
    s.time += kStepSeconds;
    SetShared(s.boardQosShown, float(__atomic_load_n(&s.boardQos, __ATOMIC_RELAXED)));
    AudioDemo::Step(s.energy);
    LinksDemo::Step(s.time);
    SerialDemo::Step();
}

void RootSignalClass::RunPlotStep(const volatile GLOBAL_RUN_PARAM_STRUCT* run)
{
    // Model time counts 10 microsecond units; the plot callback takes the project's unit.
    const uint64_t time = run->model_time.load(std::memory_order_relaxed) * 10000 / kTimeDivisorNs;
    const OscillatorState& st = g_state;
    SetShared(g_views.history[g_views.historyNext], st.position);
    g_views.historyNext = (g_views.historyNext + 1) % (kHistoryColumns * kHistoryRows);
    DrawImage(st.position);
    ServeTerminal(st.time, st.position);
    DevicesDemo::Step(st.time);
    SceneDemo::Step(st.position, st.velocity, st.phase);

    const double naturalFrequency = std::sqrt(st.stiffness / st.mass);
    float channels[kPlotChannels] = { st.driveForce, st.position, st.velocity };
    float phase[2] = { st.position, st.velocity };
    float orbit[3] = { float(kOrbitScale * st.position),
        float(kOrbitScale * st.velocity / naturalFrequency), float(kOrbitScale * st.driveForce) };
    void* values[kPlotTargets] = { &channels[0], &channels[1], &channels[2], phase, orbit };
    for (int i = 0; i < kPlotTargets; ++i) {
        char* target = g_plotTargets[i].load(std::memory_order_acquire);
        if (target && UpdatePlotData)
            UpdatePlotData(time, g_plotKinds[i].load(std::memory_order_relaxed), target,
                kPlotIds[i], values[i]);
    }
}

void RootSignalClass::PostRun(const volatile GLOBAL_RUN_PARAM_STRUCT*)
{
    LinksDemo::Stop();
}

void* RootSignalClass::GetInstCtrlDispDataPointer(unsigned id, int instance)
{
    if (void* links = LinksDemo::Pointer(id, instance))
        return links;
    if (void* serial = SerialDemo::DataPointer(id, instance))
        return serial;
    if (void* device = DevicesDemo::DataPointer(id, instance))
        return device;
    if (void* demo = SmsDemo::Pointer(id, instance))
        return demo;
    if (id == kImageId && (instance == 0 || instance == 1))
        return instance == 0 ? static_cast<void*>(g_views.image) : g_views.input;
    if (id == kTerminalId && (instance == 0 || instance == 1))
        return instance == 0 ? g_views.toPanel : g_views.fromPanel;
    if (void* scene = SceneDemo::Pointer(id); scene && instance == 0)
        return scene;
    if (void* audio = AudioDemo::Pointer(id, instance))
        return audio;
    if (instance != 0)
        return nullptr;
    if (id == kHistoryId)
        return g_views.history;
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
    case kEnergyId:
        return &g_state.energy;
    case kOffsetsId:
        return g_state.offsets;
    case kKeysId:
        return g_state.keys;
    case kBoardPositionId:
        return &g_state.boardPosition;
    case kBoardQosId:
        return &g_state.boardQos;
    case kBoardQosShownId:
        return &g_state.boardQosShown;
    default:
        return nullptr;
    }
}

void RootSignalClass::SetPlotWindowPointer(unsigned id, int instance, char* target, int kind)
{
    const int index = PlotTargetOf(id);
    if (index < 0 || instance != 0)
        return;
    g_plotKinds[index].store(kind, std::memory_order_relaxed);
    g_plotTargets[index].store(target, std::memory_order_release);
}

void RootSignalClass::GroupCustomBlkData()
{
}
