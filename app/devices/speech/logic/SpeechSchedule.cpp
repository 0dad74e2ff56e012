#include "app/devices/speech/logic/SpeechSchedule.h"

SpeechSchedule::SpeechSchedule(int wait, int repeatMs, int64_t nowMs)
    : m_wait(wait)
    , m_repeatMs(repeatMs)
    , m_lastSpeakingMs(nowMs)
{
}

void SpeechSchedule::Tick(
    const SpeechRequest::Snapshot& request, SpeechEngineCalls& engine, int64_t nowMs)
{
    if (request.stop && engine.Speaking())
        engine.Stop();
    if (engine.Speaking())
        m_lastSpeakingMs = nowMs;
    if (request.text != m_lastText)
        SayNewText(request.text, engine, nowMs);
    else
        Repeat(request.text, engine, nowMs);
    ApplyValues(request.values, engine);
}

void SpeechSchedule::SayNewText(const QString& text, SpeechEngineCalls& engine, int64_t nowMs)
{
    if (m_wait == 0 && engine.Speaking())
        engine.Stop();
    // Not ready yet: nothing is taken, the next tick tries again.
    if (engine.Speaking())
        return;
    if (!text.isEmpty())
        Say(text, engine, nowMs);
    m_lastText = text;
}

void SpeechSchedule::Repeat(const QString& text, SpeechEngineCalls& engine, int64_t nowMs)
{
    if (m_repeatMs < 0 || text.isEmpty() || engine.Speaking())
        return;
    if (nowMs - m_lastSpeakingMs > m_repeatMs)
        Say(text, engine, nowMs);
}

void SpeechSchedule::Say(const QString& text, SpeechEngineCalls& engine, int64_t nowMs)
{
    engine.Say(text);
    m_lastSpeakingMs = nowMs;
}

void SpeechSchedule::ApplyValues(const SpeechRequest::Values& wanted, SpeechEngineCalls& engine)
{
    if (wanted.volume != m_applied.volume) {
        engine.SetVolume(wanted.volume / 100.0);
        m_applied.volume = wanted.volume;
    }
    if (wanted.rate != m_applied.rate) {
        engine.SetRate(wanted.rate / 50.0 - 1.0);
        m_applied.rate = wanted.rate;
    }
    if (wanted.pitch != m_applied.pitch) {
        engine.SetPitch(wanted.pitch / 50.0 - 1.0);
        m_applied.pitch = wanted.pitch;
    }
}
