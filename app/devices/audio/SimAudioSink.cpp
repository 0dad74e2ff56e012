/*
 * Carries PCM blocks from the model thread to an audio output through a ring. SetData only checks
 * a block and copies it in; a timer on the audio thread calls Drain, which moves bytes on as the
 * output has room. Start, Stop, Pause and the destructor hand their work to the object's own
 * thread and wait, so output, stream and timer are touched on one thread. m_open is the gate
 * between the two sides: set once the stream exists, cleared first in Close.
 */
#include "app/devices/audio/SimAudioSink.h"

#include "app/core/DataSingleton.h"
#include "app/devices/audio/AudioThread.h"

#include <QAudioOutput>
#include <QIODevice>
#include <QTimer>
#include <algorithm>

namespace {

const char* const kWho = "Audio sink";
// The ring is moved into the stream four times an interval, between these bounds.
constexpr int kMinDrainMs = 2;
// An interval of 40 ms drains every 10 ms; 4 ms gives 1, raised to 2, and 200 ms gives 50, cut to
// 20.
constexpr int kMaxDrainMs = 20;

size_t RingBytes(const AudioDeviceFormat& format)
{
    return format.problem.isEmpty() ? size_t(format.used.SinkBufferBytes()) : 0;
}

} // namespace

SimAudioSink::SimAudioSink(
    int channels, int sampleBits, int sampleRate, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_format(AudioDeviceFormat::Negotiate(
          AudioBlockFormat { channels, sampleBits, sampleRate, intervalMs }, QAudio::AudioOutput,
          kWho))
    , m_drainPeriodMs(std::clamp(intervalMs / 4, kMinDrainMs, kMaxDrainMs))
    , m_ring(RingBytes(m_format))
    , m_scratch(m_format.used.ScratchBytes())
{
}

SimAudioSink::~SimAudioSink()
{
    // Waiting matters here: the output has to be closed on its own thread while the members it
    // uses still exist.
    AudioThread::RunOn(this, [this] { Close(); });
}

void SimAudioSink::Start()
{
    AudioThread::RunOn(this, [this] { Open(); });
}

void SimAudioSink::Stop()
{
    AudioThread::RunOn(this, [this] { Close(); });
}

void SimAudioSink::Pause()
{
    AudioThread::RunOn(this, [this] {
        if (m_output && m_output->state() != QAudio::StoppedState)
            m_output->suspend();
    });
}

void SimAudioSink::Open()
{
    if (!IsUsable())
        return;
    if (!m_output) {
        m_output = new QAudioOutput(m_format.device, m_format.format, this);
        m_output->setNotifyInterval(m_format.used.intervalMs);
        m_output->setBufferSize(int(m_format.used.SinkBufferBytes()));
        connect(m_output, &QAudioOutput::stateChanged, this, [this] { ReportStreamError(); });
        m_drainTimer = new QTimer(this);
        m_drainTimer->setTimerType(Qt::PreciseTimer);
        connect(m_drainTimer, &QTimer::timeout, this, &SimAudioSink::Drain);
    }
    // Start after Pause: the stream and the drain timer were left in place, so what the ring holds
    // plays on.
    if (m_output->state() == QAudio::SuspendedState) {
        m_output->resume();
        return;
    }
    if (m_output->state() != QAudio::StoppedState)
        return;
    m_stream = m_output->start();
    ReportStreamError();
    if (!m_stream)
        return;
    m_open.store(true, std::memory_order_release);
    m_drainTimer->start(m_drainPeriodMs);
}

void SimAudioSink::Close()
{
    m_open.store(false, std::memory_order_release);
    if (!m_output)
        return;
    m_drainTimer->stop();
    // Drops the audio still queued in the output, so a stop takes effect at once and the tail is
    // not played.
    m_output->reset();
    m_output->stop();
    // Drain tests only m_stream before it uses m_output, so the two must become null together.
    m_stream = nullptr;
    delete m_output;
    m_output = nullptr;
    m_ring.Clear();
}

void SimAudioSink::Drain()
{
    if (!m_stream || m_output->state() == QAudio::SuspendedState)
        return;
    for (;;) {
        const size_t room = size_t(std::max(0, m_output->bytesFree()));
        // With 3000 bytes in the ring, 2048 free in the output and a scratch of 4096, at most 2048
        // move in this round; the loop ends when no whole frame fits.
        const size_t n
            = m_format.used.WholeFrames(std::min({ m_ring.Available(), room, m_scratch.size() }));
        if (n == 0)
            return;
        m_ring.Read(reinterpret_cast<unsigned char*>(m_scratch.data()), n);
        if (m_stream->write(m_scratch.data(), qint64(n)) <= 0)
            return;
    }
}

int SimAudioSink::SetData(const unsigned char* buffer, int size)
{
    // The gate turns blocks away before the first Start and after a Stop, when nothing would drain
    // the ring.
    if (!buffer || size <= 0 || !m_open.load(std::memory_order_acquire))
        return 0;
    // Strictly below the free space: a block of exactly the free bytes is refused.
    if (size_t(size) >= m_ring.FreeSpace())
        return 0;
    return m_ring.WriteAll(buffer, size_t(size)) ? size : 0;
}

int SimAudioSink::SetData(QByteArray& data)
{
    return SetData(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
}

void SimAudioSink::ReportStreamError()
{
    if (!m_output || m_errorReported)
        return;
    const QAudio::Error error = m_output->error();
    // An underrun is left out on purpose: it only means that the model delivered late, and the
    // stream can go on.
    if (error != QAudio::OpenError && error != QAudio::IOError && error != QAudio::FatalError)
        return;
    m_errorReported = true;
    DataSingleton::PostMessage(2,
        QString("%1: the output stream of \"%2\" failed (%3); the model's audio is not played")
            .arg(kWho, m_format.device.deviceName(),
                error == QAudio::OpenError     ? "cannot open"
                    : error == QAudio::IOError ? "write error"
                                               : "fatal error"));
}
