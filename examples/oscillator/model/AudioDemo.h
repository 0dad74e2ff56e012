#pragma once

// The example's sound and speech: with the "Tone" switch on the model plays a 440 Hz tone to
// the audio sink; the microphone's level (the audio source, RMS in percent of a full-scale sine)
// is a meter; and when the oscillator's energy rises above a threshold a speech block says so
// (and again after its repeat interval while the energy stays high). On a machine whose sound
// server is the panel's own null sink the microphone is that sink's monitor, so the meter shows
// the model's own tone.
//
// Threads: the model thread runs Step; the panel reads the level and writes the switch through
// the addresses it got, one aligned load or store at a time.
#include "model/runtime/SimCallbacks.h"

#include <cmath>
#include <cstdint>

namespace AudioDemo {

// Block ids (float32 each, instance 0) and the other blocks of "simpnl.xml".
constexpr uint32_t kToneOnId = 250; // input: 1 plays the tone, 0 silence
constexpr uint32_t kMicLevelId = 251; // output: microphone level, percent
constexpr uint32_t kSpeechBlockId = 260; // the speech block of the alert
// The audio blocks' format: mono, 16 bits, 16000 Hz.
constexpr int kRate = 16000;
constexpr double kToneHz = 440.0;
constexpr double kToneAmplitude = 0.25; // of full scale
constexpr int kBlockSamples = kRate / 100; // 10 ms a block
constexpr int kMaxBlocksPerStep = 2;
// The alert: said when the energy rises above the threshold, cleared below the lower one.
constexpr float kAlertJoules = 5.0f;
constexpr float kClearJoules = 4.0f;
constexpr const char* kAlertText = "Energy above five joules";
constexpr int kAlertVolume = 80;
// The level follows each block read with this weight; after this many steps without one (the
// microphone is quiet or gone) it falls by this factor a step.
constexpr float kLevelWeight = 0.2f;
constexpr int kQuietSteps = 200;
constexpr float kLevelFall = 0.99f;

struct State
{
    float toneOn = 0.0f;
    float micLevel = 0.0f;
    double phase = 0.0;
    int16_t block[kBlockSamples] = {};
    bool blockReady = false; // the block holds samples not yet taken by the sink
    int16_t heard[2 * kBlockSamples] = {};
    int quietSteps = 0;
    bool alert = false;
};

inline State& Shared()
{
    static State state;
    return state;
}

inline float Load(const float& variable)
{
    float value;
    __atomic_load(&variable, &value, __ATOMIC_RELAXED);
    return value;
}

inline void Store(float& variable, float value)
{
    __atomic_store(&variable, &value, __ATOMIC_RELAXED);
}

inline void Reset()
{
    State& s = Shared();
    Store(s.toneOn, 0.0f);
    Store(s.micLevel, 0.0f);
    s.phase = 0.0;
    s.blockReady = false;
    s.quietSteps = 0;
    s.alert = false;
}

inline void FillBlock(State& s)
{
    const double step = 2.0 * M_PI * kToneHz / kRate;
    for (int16_t& sample : s.block) {
        sample = int16_t(std::lround(32767.0 * kToneAmplitude * std::sin(s.phase)));
        s.phase = std::fmod(s.phase + step, 2.0 * M_PI);
    }
    s.blockReady = true;
}

// Offers blocks of the tone until the sink refuses one (it is offered again next step).
inline void PlayTone(State& s)
{
    if (!Sim_SetAudSinkData || Load(s.toneOn) < 0.5f)
        return;
    for (int i = 0; i < kMaxBlocksPerStep; ++i) {
        if (!s.blockReady)
            FillBlock(s);
        auto* bytes = reinterpret_cast<unsigned char*>(s.block);
        if (Sim_SetAudSinkData(bytes, int(sizeof s.block)) != int(sizeof s.block))
            return;
        s.blockReady = false;
    }
}

inline void MeasureMicrophone(State& s)
{
    if (!Sim_GetAudSrcData)
        return;
    auto* bytes = reinterpret_cast<unsigned char*>(s.heard);
    const int got = Sim_GetAudSrcData(bytes, int(sizeof s.heard)) / 2;
    float level = Load(s.micLevel);
    if (got > 0) {
        double sum = 0.0;
        for (int i = 0; i < got; ++i)
            sum += double(s.heard[i]) * s.heard[i];
        const double percent = std::sqrt(sum / got) / 32768.0 * std::sqrt(2.0) * 100.0;
        level += (float(percent) - level) * kLevelWeight;
        s.quietSteps = 0;
    } else if (++s.quietSteps > kQuietSteps) {
        level *= kLevelFall;
    }
    Store(s.micLevel, level);
}

// The alert's text goes to the speech block when the energy crosses a threshold.
inline void WatchEnergy(State& s, float energy)
{
    const bool alert = s.alert ? energy > kClearJoules : energy > kAlertJoules;
    if (alert == s.alert || !Sim_SetTTSData)
        return;
    s.alert = alert;
    char text[64] = {};
    for (int i = 0; alert && kAlertText[i] && i < 63; ++i)
        text[i] = kAlertText[i];
    int speaking = 0;
    Sim_SetTTSData(kSpeechBlockId, kAlertVolume, 50, 50, text, &speaking);
}

// One model step.
inline void Step(float energy)
{
    State& s = Shared();
    PlayTone(s);
    MeasureMicrophone(s);
    WatchEnergy(s, energy);
}

inline void* Pointer(uint32_t id, int instance)
{
    if (instance != 0)
        return nullptr;
    if (id == kToneOnId)
        return &Shared().toneOn;
    if (id == kMicLevelId)
        return &Shared().micLevel;
    return nullptr;
}

} // namespace AudioDemo
