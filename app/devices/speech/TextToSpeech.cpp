#include "app/devices/speech/TextToSpeech.h"

#include "app/core/DataSingleton.h"

#include <QDateTime>
#include <QTextToSpeech>
#include <QVector>
#include <QVoice>
#include <algorithm>

namespace {

int Clamped(int index, int count)
{
    return std::clamp(index, 0, count - 1);
}

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The schedule's calls on the Qt engine.
class TextToSpeech::EngineCalls : public SpeechEngineCalls
{
public:
    explicit EngineCalls(QTextToSpeech& engine)
        : m_engine(engine)
    {
    }
    bool Speaking() const override { return m_engine.state() == QTextToSpeech::Speaking; }
    void Say(const QString& text) override { m_engine.say(text); }
    void Stop() override { m_engine.stop(); }
    void SetVolume(double volume) override { m_engine.setVolume(volume); }
    void SetRate(double rate) override { m_engine.setRate(rate); }
    void SetPitch(double pitch) override { m_engine.setPitch(pitch); }

private:
    QTextToSpeech& m_engine;
};

TextToSpeech::TextToSpeech(uint32_t blockId, int engine, int locale, int voice, int wait,
    int repeatMs, QObject* parent, const QStringList& engines)
    : m_blockId(blockId)
{
    if (engines.isEmpty())
        return;
    m_engineName = engines[Clamped(engine, engines.size())];
    m_engine = new QTextToSpeech(m_engineName, parent);
    const QVector<QLocale> locales = m_engine->availableLocales();
    if (!locales.isEmpty())
        m_engine->setLocale(locales[Clamped(locale, locales.size())]);
    const QVector<QVoice> voices = m_engine->availableVoices();
    if (!voices.isEmpty())
        m_engine->setVoice(voices[Clamped(voice, voices.size())]);
    m_calls = std::make_unique<EngineCalls>(*m_engine);
    m_schedule = std::make_unique<SpeechSchedule>(wait, repeatMs, NowMs());
}

TextToSpeech::~TextToSpeech()
{
    m_calls.reset();
    delete m_engine.data();
}

QStringList TextToSpeech::AvailableEngines()
{
    QStringList engines = QTextToSpeech::availableEngines();
    engines.sort();
    return engines;
}

int TextToSpeech::SetData(int volume, int rate, int pitch, const char* text)
{
    if (!m_schedule)
        return 0;
    m_request.Store(volume, rate, pitch, text);
    return m_speaking.load(std::memory_order_acquire);
}

void TextToSpeech::Process()
{
    if (!m_schedule || m_engine.isNull())
        return;
    const SpeechRequest::Snapshot request = m_request.Take();
    if (request.cut)
        ReportOnce(m_cutReported,
            QString("the model's text is longer than %1 characters; only the first %1 are spoken")
                .arg(SpeechRequest::kMaxTextBytes));
    m_schedule->Tick(request, *m_calls, NowMs());
    if (m_engine->state() == QTextToSpeech::BackendError)
        ReportOnce(m_errorReported,
            QString("the speech engine \"%1\" reports an error").arg(m_engineName));
    m_speaking.store(m_calls->Speaking() ? 1 : 0, std::memory_order_release);
}

void TextToSpeech::ReportOnce(bool& reported, const QString& text)
{
    if (reported)
        return;
    reported = true;
    DataSingleton::PostMessage(2, QString("Speech block %1: %2").arg(m_blockId).arg(text));
}
