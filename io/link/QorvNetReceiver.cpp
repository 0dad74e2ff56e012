#include "io/link/QorvNetReceiver.h"

#include <cstring>

namespace {

// A frame is judged once it holds its header and the 8 bytes that follow: the shortest first
// chunk (the header alone) with its trailer.
constexpr int64_t kHeaderCheckBytes = 20;

int64_t ReadInt64(const uint8_t* bytes)
{
    int64_t value = 0;
    std::memcpy(&value, bytes, sizeof value); // little-endian on every target
    return value;
}

} // namespace

QorvNetReceiver::QorvNetReceiver(bool datagrams)
    : m_buffer(15)
    , m_datagrams(datagrams)
    , m_maxPayload(kDefaultMaxPayloadLength)
{
}

bool QorvNetReceiver::Reserve(int64_t payloadSize)
{
    if (payloadSize > kLargestBuffer)
        return false;
    const int64_t needed = payloadSize + kHeaderSize;
    return m_buffer.Ensure(needed, needed + kHeadroom, m_held);
}

int64_t QorvNetReceiver::BytesWanted() const
{
    if (m_blocked)
        return 0;
    if (HoldsFrame()) {
        const int64_t behind = m_held - FrameSize();
        return WaitingForEcho() && behind < kTrailerSize ? kTrailerSize - behind : 0;
    }
    if (m_expected == 0) {
        // The start of a frame: as many bytes as the last whole frame had (a stream of messages
        // of one size then takes each frame in one read), at least the header check's; bytes
        // read past a shorter frame stay for the next one.
        const int64_t target = WaitingForEcho() && m_held < kTrailerSize
            ? kTrailerSize
            : std::max(kHeaderCheckBytes, m_lastFrameBytes);
        return target > m_held ? target - m_held : 0;
    }
    // Never beyond the frame's last trailer; chunk trailers before it only make it later.
    return FrameSize() + kTrailerSize - m_held;
}

bool QorvNetReceiver::WantsDatagram(int64_t size) const
{
    if (size <= kTrailerSize)
        return true; // an echo or nothing: never frame data
    return !m_blocked && !HoldsFrame();
}

uint8_t* QorvNetReceiver::PrepareRead(int64_t count)
{
    const int64_t needed = m_held + count;
    if (needed > m_buffer.Capacity() && HoldsFrame())
        return nullptr; // growing would move the frame that is being handed out
    if (!m_buffer.Ensure(needed, needed + kHeadroom, m_held))
        return nullptr;
    return m_buffer.Data() + m_held;
}

void QorvNetReceiver::StreamBytesRead(int64_t count)
{
    m_held += count;
    Parse(false);
}

void QorvNetReceiver::StreamPaused()
{
    Parse(true);
}

void QorvNetReceiver::DatagramRead(int64_t count)
{
    if (count <= kTrailerSize) {
        // An 8-byte datagram is the peer's echo; its content is not compared.
        if (count == kTrailerSize && WaitingForEcho())
            m_echoSeen = true;
        return;
    }
    if (m_blocked || HoldsFrame())
        return;
    const int64_t start = m_held;
    const int64_t trailer = start + count - kTrailerSize;
    m_held = trailer; // the trailer stays in the buffer behind what is held
    if (m_expected == 0 && !ReadHeader(kHeaderSize))
        return Block(); // a first chunk must carry the whole header
    if (!TrailerAt(trailer) || m_held > FrameSize())
        return Block();
    if (m_held == FrameSize())
        m_frameReady = true;
    else
        ++m_echoesDue;
}

int64_t QorvNetReceiver::TakeEchoDue()
{
    if (m_echoesDue == 0)
        return 0;
    --m_echoesDue;
    return m_expected;
}

void QorvNetReceiver::AwaitEcho(int64_t value)
{
    m_awaitingEcho = true;
    m_echoSeen = false;
    m_echoValue = value;
    if (!m_datagrams)
        Parse(false); // an echo may already be held
}

void QorvNetReceiver::StopAwaitingEcho()
{
    m_awaitingEcho = false;
    m_echoSeen = false;
}

int64_t QorvNetReceiver::TakeFrame(uint8_t& type, uint8_t*& payload)
{
    m_frameReady = false;
    m_handedOut = true;
    type = m_buffer.Data()[3];
    payload = m_buffer.Data() + kHeaderSize;
    return m_expected;
}

void QorvNetReceiver::ReleaseHandedOut()
{
    if (!m_handedOut)
        return;
    const int64_t frame = FrameSize();
    m_handedOut = false;
    RemoveBytes(0, frame);
    m_expected = 0;
    m_pieceStart = 0;
    m_chunkSize = 0;
    m_settledTaken = kHeaderSize;
    if (!m_datagrams)
        Parse(false); // the next frame may already be held
}

bool QorvNetReceiver::TakeSettledPayload(int64_t& start, int64_t& end)
{
    const int64_t settled = SettledEnd();
    if (settled <= m_settledTaken)
        return false;
    start = m_settledTaken;
    end = settled;
    m_settledTaken = settled;
    return true;
}

// Over a stream, bytes that may still be the next chunk trailer stay unsettled: the one at the
// known chunk end, or (before the first chunk has shown its size) the last 8 bytes held.
int64_t QorvNetReceiver::SettledEnd() const
{
    if (m_blocked || m_expected == 0)
        return kHeaderSize;
    const int64_t frame = FrameSize();
    if (HoldsFrame())
        return frame;
    if (m_datagrams)
        return std::min(m_held, frame);
    if (m_chunkSize > 0 && m_pieceStart + m_chunkSize < frame)
        return std::min(m_held, m_pieceStart + m_chunkSize);
    const int64_t held = m_chunkSize > 0 ? m_held : m_held - kTrailerSize;
    return std::max(kHeaderSize, std::min(held, frame));
}

void QorvNetReceiver::Reset()
{
    m_lastFrameBytes = 0;
    m_held = 0;
    m_expected = 0;
    m_pieceStart = 0;
    m_chunkSize = 0;
    m_echoesDue = 0;
    m_settledTaken = kHeaderSize;
    m_frameReady = false;
    m_handedOut = false;
    m_blocked = false;
}

void QorvNetReceiver::Parse(bool streamPaused)
{
    while (!m_blocked) {
        if (HoldsFrame()) {
            TakeEchoAt(FrameSize());
            return;
        }
        if (m_expected == 0) {
            if (TakeEchoAt(0))
                continue;
            if (!ReadHeader(kHeaderCheckBytes))
                return;
        }
        if (!TakeNextStreamTrailer(streamPaused))
            return;
    }
}

// Reads the header at byte 0 once `minimumHeld` bytes are there; a bad one blocks.
bool QorvNetReceiver::ReadHeader(int64_t minimumHeld)
{
    if (m_held < minimumHeld)
        return false;
    const uint8_t* bytes = m_buffer.Data();
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        Block();
        return false;
    }
    const int64_t length = ReadInt64(bytes + 4);
    if (length < 1 || length > m_maxPayload) {
        Block(); // refused before anything is sized for it
        return false;
    }
    m_expected = length;
    m_pieceStart = 0;
    m_chunkSize = 0;
    m_settledTaken = kHeaderSize;
    return true;
}

bool QorvNetReceiver::TakeNextStreamTrailer(bool streamPaused)
{
    const int64_t frame = FrameSize();
    if (m_chunkSize > 0 && m_pieceStart + m_chunkSize < frame) {
        const int64_t end = m_pieceStart + m_chunkSize;
        return m_held >= end + kTrailerSize && TakeChunkTrailer(end);
    }
    if (m_held >= frame + kTrailerSize)
        return FinishFrame();
    if (m_chunkSize == 0 && streamPaused) {
        // The sender waits for the echo of each chunk but the last, so the first chunk ends
        // where the stream paused.
        const int64_t end = m_held - kTrailerSize;
        if (end >= kHeaderSize && end < frame && TrailerAt(end)) {
            m_chunkSize = end;
            return TakeChunkTrailer(end);
        }
    }
    return false;
}

bool QorvNetReceiver::TakeChunkTrailer(int64_t position)
{
    if (!TrailerAt(position)) {
        Block();
        return false;
    }
    RemoveBytes(position, kTrailerSize);
    m_pieceStart = position;
    ++m_echoesDue;
    return true;
}

bool QorvNetReceiver::FinishFrame()
{
    if (!TrailerAt(FrameSize())) {
        Block();
        return false;
    }
    // One chunk: the frame and its trailer in one piece, a size worth asking for next time.
    m_lastFrameBytes = m_chunkSize == 0 ? std::min(FrameSize() + kTrailerSize, kLargestGuess) : 0;
    RemoveBytes(FrameSize(), kTrailerSize);
    m_frameReady = true;
    return true;
}

bool QorvNetReceiver::TakeEchoAt(int64_t position)
{
    if (!WaitingForEcho() || m_held - position < kTrailerSize)
        return false;
    if (!LooksLikeEcho(m_buffer.Data() + position))
        return false;
    RemoveBytes(position, kTrailerSize);
    m_echoSeen = true;
    return true;
}

// At a frame boundary the 8 bytes are the echo when they carry the awaited length, or when
// they cannot start a frame.
bool QorvNetReceiver::LooksLikeEcho(const uint8_t* bytes) const
{
    return ReadInt64(bytes) == m_echoValue || std::memcmp(bytes, kMagic, sizeof kMagic) != 0;
}

bool QorvNetReceiver::TrailerAt(int64_t position) const
{
    return ReadInt64(m_buffer.Data() + position) == m_expected;
}

void QorvNetReceiver::RemoveBytes(int64_t position, int64_t count)
{
    uint8_t* data = m_buffer.Data();
    const int64_t behind = m_held - position - count;
    if (behind > 0)
        std::memmove(data + position, data + position + count, size_t(behind));
    m_held -= count;
}
