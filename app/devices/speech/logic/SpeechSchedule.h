#pragma once

#include "app/devices/speech/logic/SpeechRequest.h"

#include <QString>
#include <cstdint>

// The calls one refresh tick makes on a speech engine, so that the tick's rules can run against
// the Qt engine or a test's. The values given are the engine's own scales: volume 0.0 to 1.0,
// rate and pitch -1.0 to 1.0.
class SpeechEngineCalls
{
public:
    virtual ~SpeechEngineCalls() = default;
    virtual bool Speaking() const = 0;
    virtual void Say(const QString& text) = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetRate(double rate) = 0;
    virtual void SetPitch(double pitch) = 0;
};

// When a speech block speaks, stops and repeats, one refresh tick at a time: a stop request
// first; a new text cuts the current speech off (wait flag 0) or waits for it to end, and is
// said once the engine is ready; the same text again once the engine has been ready for more
// than the repeat interval (a negative interval never repeats); each voice setting that changed
// is given to the engine (volume v / 100, rate r / 50 - 1, pitch p / 50 - 1). A tick that says
// a text counts as a speaking tick, so an engine that reports speaking only a little later is
// not asked for the text a second time.
//
// Threads: the GUI thread, with the engine. Not shared.
class SpeechSchedule
{
public:
    SpeechSchedule(int wait, int repeatMs, int64_t nowMs);

    void Tick(const SpeechRequest::Snapshot& request, SpeechEngineCalls& engine, int64_t nowMs);

    const SpeechRequest::Values& Applied() const { return m_applied; }
    const QString& LastText() const { return m_lastText; }

private:
    void SayNewText(const QString& text, SpeechEngineCalls& engine, int64_t nowMs);
    void Say(const QString& text, SpeechEngineCalls& engine, int64_t nowMs);
    void Repeat(const QString& text, SpeechEngineCalls& engine, int64_t nowMs);
    void ApplyValues(const SpeechRequest::Values& wanted, SpeechEngineCalls& engine);

    const int m_wait;
    const int m_repeatMs;
    int64_t m_lastSpeakingMs;
    SpeechRequest::Values m_applied;
    QString m_lastText;
};
