#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QObject>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <QTimer>
#include <QVoice>

// A speech engine for the tests, on Qt's public engine interface: it speaks nothing, but writes
// every call it gets, one a line after the milliseconds since it was made ("812 say Hello",
// "830 volume 0.80"), to the file named by QORV_TTS_LOG, and reports speaking for
// QORV_TTS_SPEAK_MS (default 200) after each say. Locales en_GB, de_DE, fr_FR; voices "Anna"
// and "Bert" in each.
//
// Threads: the thread that made it (the GUI thread).
class RecordingEngine : public QTextToSpeechEngine
{
    Q_OBJECT

public:
    explicit RecordingEngine(QObject* parent);

    QVector<QLocale> availableLocales() const override;
    QVector<QVoice> availableVoices() const override;
    void say(const QString& text) override;
    void stop() override;
    void pause() override;
    void resume() override;
    double rate() const override { return m_rate; }
    bool setRate(double rate) override;
    double pitch() const override { return m_pitch; }
    bool setPitch(double pitch) override;
    QLocale locale() const override { return m_locale; }
    bool setLocale(const QLocale& locale) override;
    double volume() const override { return m_volume; }
    bool setVolume(double volume) override;
    QVoice voice() const override { return m_voice; }
    bool setVoice(const QVoice& voice) override;
    QTextToSpeech::State state() const override { return m_state; }

private:
    void Log(const QString& what);
    void SetState(QTextToSpeech::State state);

    QFile m_log;
    QElapsedTimer m_clock;
    QTimer m_speaking;
    QTextToSpeech::State m_state = QTextToSpeech::Ready;
    double m_rate = 0.0;
    double m_pitch = 0.0;
    double m_volume = 0.7;
    QLocale m_locale { QLocale::English, QLocale::UnitedKingdom };
    QVoice m_voice;
};

class RecordingPlugin : public QObject, public QTextToSpeechPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/5.0" FILE "recording.json")
    Q_INTERFACES(QTextToSpeechPlugin)

public:
    QTextToSpeechEngine* createTextToSpeechEngine(
        const QVariantMap& parameters, QObject* parent, QString* errorString) const override;
};
