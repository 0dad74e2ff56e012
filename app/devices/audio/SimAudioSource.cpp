/*
 * Captures microphone bytes on the audio side and hands them to the model through a ring. Start,
 * Stop and Pause all go through AudioThread::RunOn, so m_input and m_stream are touched on one
 * thread only and need no lock. Once Open has started the stream, its readyRead signal drives
 * dataReady, which fills the ring that GetData empties. Only the ring and the drop counter are
 * shared with the model's side.
 */
#include "app/devices/audio/SimAudioSource.h"

#include "app/core/DataSingleton.h"
#include "app/devices/audio/AudioThread.h"

#include <QAudioInput>
#include <QIODevice>
#include <algorithm>

namespace {

const char* const kWho = "Audio source";
// One read from the stream moves at most this much (rounded down to whole frames).
// The ring holds this many source buffers: the server hands over fragments that may be larger
// than the buffer asked for, and the model reads at its own steps.
constexpr size_t kRingBuffers = 4;

AudioBlockFormat BlockFormat(int channels, int sampleBits, int sampleRate, int intervalMs)
{
    return AudioBlockFormat { channels, sampleBits, sampleRate, intervalMs };
}

size_t RingCapacity(const AudioDeviceFormat& format)
{
    // A refused format leaves the ring without room; Open then never starts a stream.
    if (!format.problem.isEmpty())
        return 0;
    // Whole frames keep the channels in step when the ring is full. Six channels of 16 bits at
    // 44100 Hz and 10 ms give a 6350-byte buffer; four make 25400, cut to 25392 for the 12-byte
    // frame.
    return format.used.WholeFrames(kRingBuffers * size_t(format.used.SourceBufferBytes()));
}

} // namespace

SimAudioSource::SimAudioSource(
    int channels, int sampleBits, int sampleRate, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_format(AudioDeviceFormat::Negotiate(
          BlockFormat(channels, sampleBits, sampleRate, intervalMs), QAudio::AudioInput, kWho))
    , m_ring(RingCapacity(m_format))
    , m_scratch(m_format.used.ScratchBytes())
{
}

SimAudioSource::~SimAudioSource()
{
    // Closed here, while the members that dataReady uses still exist.
    AudioThread::RunOn(this, [this] { Close(); });
}

void SimAudioSource::Start()
{
    AudioThread::RunOn(this, [this] { Open(); });
}

void SimAudioSource::Stop()
{
    AudioThread::RunOn(this, [this] { Close(); });
}

void SimAudioSource::Pause()
{
    AudioThread::RunOn(this, [this] {
        if (m_input && m_input->state() != QAudio::StoppedState)
            m_input->suspend();
    });
}

void SimAudioSource::Open()
{
    if (!IsUsable())
        return;
    // Close deletes the input, so a Start after Stop builds a new one; one that stopped by itself
    // is still there and is started again below.
    if (!m_input) {
        m_input = new QAudioInput(m_format.device, m_format.format, this);
        m_input->setNotifyInterval(m_format.used.intervalMs);
        m_input->setBufferSize(int(m_format.used.SourceBufferBytes()));
        m_input->setVolume(1.0);
        connect(m_input, &QAudioInput::stateChanged, this, [this] { ReportStreamError(); });
    }
    if (m_input->state() == QAudio::SuspendedState) {
        m_input->resume();
        return;
    }
    if (m_input->state() != QAudio::StoppedState)
        return;
    m_stream = m_input->start();
    if (m_stream)
        connect(m_stream, &QIODevice::readyRead, this, &SimAudioSource::dataReady);
    // Asked here too, so that a failed start is reported even if no state change was signalled.
    ReportStreamError();
}

void SimAudioSource::Close()
{
    if (!m_input)
        return;
    m_input->reset();
    m_input->stop();
    // The device belongs to the input, so the pointer is cleared before the input is deleted;
    // dataReady then returns at once.
    m_stream = nullptr;
    delete m_input;
    m_input = nullptr;
}

void SimAudioSource::dataReady()
{
    if (!m_stream)
        return;
    for (;;) {
        const qint64 got = m_stream->read(m_scratch.data(), qint64(m_scratch.size()));
        if (got <= 0)
            return;
        // With 4-byte frames, 4096 bytes read and 1002 free, room and kept are 1000 and 3096 bytes
        // count as dropped. The loop reads on even when the ring is full, so old sound does not
        // pile up in the stream.
        const size_t room = m_format.used.WholeFrames(m_ring.FreeSpace());
        const size_t kept = std::min(m_format.used.WholeFrames(size_t(got)), room);
        m_ring.Write(reinterpret_cast<const unsigned char*>(m_scratch.data()), kept);
        if (size_t(got) > kept)
            m_dropped.fetch_add(size_t(got) - kept, std::memory_order_relaxed);
    }
}

int SimAudioSource::GetData(unsigned char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return int(m_ring.Read(buffer, size_t(size)));
}

QByteArray SimAudioSource::GetData()
{
    // Only this thread takes bytes out, so the count can grow but not shrink before the read.
    QByteArray bytes(int(m_ring.Available()), Qt::Uninitialized);
    bytes.resize(GetData(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()));
    return bytes;
}

void SimAudioSource::ReportStreamError()
{
    if (!m_input || m_errorReported)
        return;
    const QAudio::Error error = m_input->error();
    if (error != QAudio::OpenError && error != QAudio::IOError && error != QAudio::FatalError)
        return;
    // Never cleared, so an object reports one failure in its life, even across Stop and Start.
    m_errorReported = true;
    DataSingleton::PostMessage(2,
        QString("%1: the input stream of \"%2\" failed (%3); the model reads no audio")
            .arg(kWho, m_format.device.deviceName(),
                error == QAudio::OpenError     ? "cannot open"
                    : error == QAudio::IOError ? "read error"
                                               : "fatal error"));
}
