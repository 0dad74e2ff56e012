#pragma once

#include "app/core/handover/SampleRing.h"
#include "app/devices/audio/AudioDeviceFormat.h"
#include "app/devices/audio/AudioPort.h"

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <vector>

class QAudioOutput;
class QIODevice;
class QTimer;

// Raw PCM from the model to the default speaker (SimSetAudSinkData). SetData on the model
// thread puts a whole block into a sample ring as large as the sink buffer, or nothing when it
// does not fit strictly below the ring's free space; on the object's own thread (the audio
// thread, once moved there) a short timer moves whole frames from the ring into the Qt output
// stream as far as the stream has room. The model never touches the stream.
//
// Threads: made on the GUI thread; Start, Stop and Pause may be called from any thread and run
// on the object's thread (waiting for it); SetData only on the model thread. Deleted on the GUI
// thread while its thread still runs. The stream and the timer are children of the object.
class SimAudioSink : public QObject, public AudioSinkPort
{
    Q_OBJECT

public:
    SimAudioSink(
        int channels, int sampleBits, int sampleRate, int intervalMs, QObject* parent = nullptr);
    ~SimAudioSink() override;

    // False (with the reason in Problem) when no device or no usable format was found; such a
    // sink takes no bytes.
    bool IsUsable() const { return m_format.problem.isEmpty(); }
    const QString& Problem() const { return m_format.problem; }
    const AudioDeviceFormat& Format() const { return m_format; }
    int BufferBytes() const { return int(m_ring.Capacity()); }
    // How often the ring is moved into the stream.
    int DrainPeriodMs() const { return m_drainPeriodMs; }

    // Stopped: opens the stream; suspended: resumes it; otherwise nothing.
    void Start();
    // Closes the stream (and forgets it); the model's writes are refused until the next Start.
    void Stop();
    // Suspends an open stream; the model's writes fill the ring until it is full.
    void Pause();

    // Model thread: the whole block, when it fits strictly below the free space, and its size;
    // otherwise nothing and 0. Nothing is taken while the stream is not open.
    int SetData(const unsigned char* buffer, int size) override;
    int SetData(QByteArray& data);

private:
    void Open();
    void Close();
    // The object's thread: ring to stream.
    void Drain();
    void ReportStreamError();

    const AudioDeviceFormat m_format;
    const int m_drainPeriodMs;
    SampleRing<unsigned char> m_ring;
    std::vector<char> m_scratch; // the object's thread: one write to the stream
    QAudioOutput* m_output = nullptr; // the object's thread only
    QIODevice* m_stream = nullptr; // the object's thread only; null while not started
    QTimer* m_drainTimer = nullptr; // the object's thread only
    std::atomic<bool> m_open { false }; // set once the stream is open, cleared when closed
    bool m_errorReported = false;
};
