#pragma once

#include "io/link/LinkBuffer.h"

#include <algorithm>
#include <cstdint>

// Reassembles the framed link's incoming frames from what its transport delivers, without
// touching the transport: the link reads into the area PrepareRead hands out and reports what
// it read. Over TCP the bytes come as a stream; over UDP each datagram is one chunk followed by
// its 8-byte trailer.
//
// Rules that keep a peer's data whole:
// - a frame's announced payload length is checked against a maximum before anything is sized
//   for it;
// - chunk trailers are taken at their positions: at the end of each datagram, at the frame's
//   end, and (over TCP, once the first chunk has shown the chunk size) every chunk-size bytes;
//   only the first trailer of a chunked TCP frame is recognised where the stream paused;
// - a trailer that does not carry the frame's length, a bad magic or a length out of range
//   stops reception (every step answers nothing) until Reset;
// - bytes behind a complete frame stay for the next one;
// - while the link waits for the echo of its own chunk, that echo is taken out of the inbound
//   bytes where a frame boundary lies, and everything else stays as frame data.
//
// Threads: owned by one link and used by its one thread.
class QorvNetReceiver
{
public:
    static constexpr uint8_t kMagic[3] = { 0xAA, 0xCA, 0x59 };
    static constexpr int64_t kHeaderSize = 12;
    static constexpr int64_t kTrailerSize = 8;
    static constexpr int64_t kHeadroom = 1024;
    static constexpr int64_t kLargestBuffer = int64_t(1) << 48;
    // Payload lengths above this are refused unless the owner allows more.
    static constexpr int64_t kDefaultMaxPayloadLength = int64_t(256) * 1024 * 1024;

    explicit QorvNetReceiver(bool datagrams);

    // Bounded far below the int64 range, so no frame size sum can overflow.
    void SetMaxPayloadLength(int64_t maxLength)
    {
        m_maxPayload = std::min(maxLength, kLargestBuffer);
    }
    int64_t MaxPayloadLength() const { return m_maxPayload; }

    // The whole buffer: the frame's header at byte 0, its payload from byte 12.
    uint8_t* Data() const { return m_buffer.Data(); }
    int64_t Capacity() const { return m_buffer.Capacity(); }
    // Grows the buffer to hold `payloadSize` payload bytes, keeping what it holds.
    bool Reserve(int64_t payloadSize);

    // Stream: how many bytes the next read may take without passing the end of the frame in
    // progress (or of an awaited echo); 0 when nothing is to be read now.
    int64_t BytesWanted() const;
    // Datagram: whether a datagram of this size may be read now.
    bool WantsDatagram(int64_t size) const;
    // Whether PrepareRead(count) has to move the buffer.
    bool ReadMovesBuffer(int64_t count) const { return m_held + count > m_buffer.Capacity(); }
    // Room for `count` more bytes behind what is held; null when it cannot be had.
    uint8_t* PrepareRead(int64_t count);
    void StreamBytesRead(int64_t count);
    // Stream: nothing more is pending; the first trailer of a chunked frame may lie here.
    void StreamPaused();
    void DatagramRead(int64_t count);

    // The payload length to echo for each chunk trailer taken off, or 0 when none is due.
    int64_t TakeEchoDue();

    void AwaitEcho(int64_t value);
    bool EchoSeen() const { return m_echoSeen; }
    void StopAwaitingEcho();

    bool FrameReady() const { return m_frameReady; }
    // Payload length of the frame in progress, 0 before its header.
    int64_t ExpectedLength() const { return m_expected; }
    bool Blocked() const { return m_blocked; }
    // Hands out the complete frame: its type and payload stay valid until ReleaseHandedOut.
    int64_t TakeFrame(uint8_t& type, uint8_t*& payload);
    // Drops the frame handed out last and moves the bytes behind it to the front.
    void ReleaseHandedOut();

    // Payload bytes of the frame in progress that can no longer turn out to be a trailer or an
    // echo, as frame offsets [start, end); each byte is reported once. False when none are new.
    // The owner may rewrite them in place (deciphering them as they arrive).
    bool TakeSettledPayload(int64_t& start, int64_t& end);
    // How many settled bytes TakeSettledPayload would report now.
    int64_t SettledPending() const { return std::max<int64_t>(0, SettledEnd() - m_settledTaken); }

    // Forgets everything held: no frame in progress, reception unblocked.
    void Reset();

    int64_t HeldBytes() const { return m_held; }

private:
    int64_t FrameSize() const { return m_expected + kHeaderSize; }
    bool HoldsFrame() const { return m_frameReady || m_handedOut; }
    bool WaitingForEcho() const { return m_awaitingEcho && !m_echoSeen; }
    void Parse(bool streamPaused);
    bool ReadHeader(int64_t minimumHeld);
    bool TakeNextStreamTrailer(bool streamPaused);
    bool TakeChunkTrailer(int64_t position);
    bool FinishFrame();
    bool TakeEchoAt(int64_t position);
    bool LooksLikeEcho(const uint8_t* bytes) const;
    bool TrailerAt(int64_t position) const;
    void RemoveBytes(int64_t position, int64_t count);
    void Block()
    {
        m_blocked = true;
        m_lastFrameBytes = 0;
    }
    int64_t SettledEnd() const;

    LinkBuffer m_buffer;
    bool m_datagrams;
    int64_t m_maxPayload;
    int64_t m_held = 0; // bytes held from the buffer's start
    int64_t m_expected = 0; // payload length of the frame in progress, 0 before its header
    int64_t m_pieceStart = 0; // frame offset where the chunk in progress starts
    int64_t m_chunkSize = 0; // the sender's chunk size, once its first trailer showed it
    int64_t m_settledTaken = kHeaderSize; // frame offset up to which TakeSettledPayload reported
    int32_t m_echoesDue = 0;
    // Stream: bytes of the last frame that came in one chunk (with its trailer), at most
    // kLargestGuess; 0 when there is none to go by.
    static constexpr int64_t kLargestGuess = int64_t(1) << 20;
    int64_t m_lastFrameBytes = 0;
    bool m_frameReady = false;
    bool m_handedOut = false;
    bool m_blocked = false;
    bool m_awaitingEcho = false;
    bool m_echoSeen = false;
    int64_t m_echoValue = 0;
};
