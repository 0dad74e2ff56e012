#pragma once

#include "app/devices/speech/SpeechPort.h"
#include "app/devices/speech/logic/SpeechRequest.h"
#include "app/devices/speech/logic/SpeechSchedule.h"

#include <QPointer>
#include <QStringList>
#include <QTextToSpeech>
#include <atomic>
#include <cstdint>
#include <memory>

class QObject;

// One speech block: the model's texts spoken by one Qt speech engine, chosen by index among the
// machine's engines in name order, with a locale and a voice chosen the same way (each index
// clamped to the list). The model's request (SetData) is stored under the block's lock; the UI
// timer's Process takes it out and makes every engine call, outside the lock.
//
// Threads: made, ticked and deleted on the GUI thread, where the engine lives; SetData on the
// model thread. The engine is a child of `parent` and is deleted here unless the parent has
// already gone.
class TextToSpeech : public SpeechPort
{
public:
    // `engines` is the machine's list of engine names; by default Qt's, in name order.
    TextToSpeech(uint32_t blockId, int engine, int locale, int voice, int wait, int repeatMs,
        QObject* parent, const QStringList& engines = AvailableEngines());
    ~TextToSpeech() override;

    TextToSpeech(const TextToSpeech&) = delete;
    TextToSpeech& operator=(const TextToSpeech&) = delete;

    // The machine's speech engines in name order (Qt lists them in no fixed order).
    static QStringList AvailableEngines();

    uint32_t BlockId() const { return m_blockId; }
    bool HasEngine() const { return !m_engine.isNull(); }
    QString EngineName() const { return m_engineName; }
    QTextToSpeech* Engine() const { return m_engine.data(); }

    // Model thread: stores the request; 1 while the engine speaks, else 0 (always 0 without an
    // engine). `text` is Latin-1 up to its NUL, read for at most SpeechRequest::kMaxTextBytes.
    int SetData(int volume, int rate, int pitch, const char* text) override;
    // GUI thread: one UI-timer tick.
    void Process() override;

private:
    class EngineCalls;

    void ReportOnce(bool& reported, const QString& text);

    const uint32_t m_blockId;
    QString m_engineName;
    QPointer<QTextToSpeech> m_engine;
    std::unique_ptr<EngineCalls> m_calls;
    SpeechRequest m_request;
    std::unique_ptr<SpeechSchedule> m_schedule;
    std::atomic<int> m_speaking { 0 };
    bool m_cutReported = false;
    bool m_errorReported = false;
};
