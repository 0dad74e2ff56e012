/*
 * Turns each speech call into a log line, with a single-shot timer in place of real speech. A say
 * starts the timer and sets the state to Speaking; the timeout or a stop sets it back to Ready.
 * The setters keep their value for the getters and accept whatever they are given.
 */
#include "RecordingEngine.h"

RecordingEngine::RecordingEngine(QObject* parent)
    : QTextToSpeechEngine(parent)
    , m_log(qEnvironmentVariable("QORV_TTS_LOG"))
{
    m_clock.start();
    // Without a file name nothing is opened and Log does nothing. Append keeps the lines of
    // earlier engines that wrote to the same file.
    if (!m_log.fileName().isEmpty())
        m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    // ok stays false when the variable is unset or not a number, which selects 200; a plain 0 is
    // kept.
    bool ok = false;
    const int speakMs = qEnvironmentVariableIntValue("QORV_TTS_SPEAK_MS", &ok);
    m_speaking.setSingleShot(true);
    m_speaking.setInterval(ok ? speakMs : 200);
    connect(&m_speaking, &QTimer::timeout, this, [this] { SetState(QTextToSpeech::Ready); });
    m_voice = availableVoices().value(0);
    Log("made");
}

QVector<QLocale> RecordingEngine::availableLocales() const
{
    return { QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France) };
}

QVector<QVoice> RecordingEngine::availableVoices() const
{
    return { createVoice("Anna", QVoice::Female, QVoice::Adult, m_locale.name()),
        createVoice("Bert", QVoice::Male, QVoice::Adult, m_locale.name()) };
}

void RecordingEngine::say(const QString& text)
{
    Log("say " + text);
    // Starting a running timer restarts it, so a second say during speech lasts its full time and
    // emits no new state.
    m_speaking.start();
    SetState(QTextToSpeech::Speaking);
}

void RecordingEngine::stop()
{
    Log("stop");
    m_speaking.stop();
    SetState(QTextToSpeech::Ready);
}

void RecordingEngine::pause()
{
    Log("pause");
}

void RecordingEngine::resume()
{
    Log("resume");
}

bool RecordingEngine::setRate(double rate)
{
    Log(QString("rate %1").arg(rate, 0, 'f', 2));
    m_rate = rate;
    return true;
}

bool RecordingEngine::setPitch(double pitch)
{
    Log(QString("pitch %1").arg(pitch, 0, 'f', 2));
    m_pitch = pitch;
    return true;
}

bool RecordingEngine::setLocale(const QLocale& locale)
{
    Log("locale " + locale.name());
    m_locale = locale;
    return true;
}

bool RecordingEngine::setVolume(double volume)
{
    Log(QString("volume %1").arg(volume, 0, 'f', 2));
    m_volume = volume;
    return true;
}

bool RecordingEngine::setVoice(const QVoice& voice)
{
    Log("voice " + voice.name());
    m_voice = voice;
    return true;
}

void RecordingEngine::Log(const QString& what)
{
    if (!m_log.isOpen())
        return;
    // The text goes in last, so a "%1" inside a spoken text is written as it stands.
    m_log.write(QString("%1 %2\n").arg(m_clock.elapsed()).arg(what).toUtf8());
    m_log.flush();
}

void RecordingEngine::SetState(QTextToSpeech::State state)
{
    // Listeners hear of changes only: a stop while Ready is logged but emits nothing.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

QTextToSpeechEngine* RecordingPlugin::createTextToSpeechEngine(
    const QVariantMap&, QObject* parent, QString*) const
{
    return new RecordingEngine(parent);
}
