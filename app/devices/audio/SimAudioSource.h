#pragma once

#include "app/core/handover/SampleRing.h"
#include "app/devices/audio/AudioDeviceFormat.h"
#include "app/devices/audio/AudioPort.h"

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

class QAudioInput;
class QIODevice;

// Raw PCM from the default microphone for the model (SimGetAudSrcData). The Qt input stream
// runs on the object's own thread (the audio thread, once moved there): each time it has bytes,
// dataReady moves whole frames into a sample ring of four source buffers (the stream's own
// buffer is one), and GetData on the model thread reads from that ring, never from the stream.
// When the model reads too slowly the newest bytes that do not fit are dropped.
//
// Threads: made on the GUI thread; Start, Stop and Pause may be called from any thread and run
// on the object's thread (waiting for it); GetData only on the model thread. Deleted on the GUI
// thread while its thread still runs. The stream is a child of the object.
class SimAudioSource : public QObject, public AudioSourcePort
{
    Q_OBJECT

public:
    SimAudioSource(
        int channels, int sampleBits, int sampleRate, int intervalMs, QObject* parent = nullptr);
    ~SimAudioSource() override;

    // False (with the reason in Problem) when no device or no usable format was found; such a
    // source gives no bytes.
    bool IsUsable() const { return m_format.problem.isEmpty(); }
    const QString& Problem() const { return m_format.problem; }
    const AudioDeviceFormat& Format() const { return m_format; }
    // The stream's buffer, as the block's format and interval give it.
    int BufferBytes() const { return int(m_format.used.SourceBufferBytes()); }
    int RingBytes() const { return int(m_ring.Capacity()); }
    // Captured bytes dropped because the model did not read them in time.
    uint64_t DroppedBytes() const { return m_dropped.load(std::memory_order_relaxed); }

    // Stopped: opens the stream; suspended: resumes it; otherwise nothing.
    void Start();
    // Closes the stream (and forgets it).
    void Stop();
    // Suspends an open stream.
    void Pause();

    // Model thread: up to `size` captured bytes; the count, 0 when none is ready (the buffer is
    // then left alone).
    int GetData(unsigned char* buffer, int size) override;
    // Model thread: every byte ready, or an empty array.
    QByteArray GetData();
    // Model thread: how many captured bytes wait to be read.
    int BytesReady() const { return int(m_ring.Available()); }

public slots:
    // The stream has bytes: moves them into the ring.
    void dataReady();

private:
    void Open();
    void Close();
    void ReportStreamError();

    const AudioDeviceFormat m_format;
    SampleRing<unsigned char> m_ring;
    std::vector<char> m_scratch; // the object's thread: one read from the stream
    QAudioInput* m_input = nullptr; // the object's thread only
    QIODevice* m_stream = nullptr; // the object's thread only; null while not started
    std::atomic<uint64_t> m_dropped { 0 };
    bool m_errorReported = false;
};
