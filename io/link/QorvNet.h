#pragma once

#include "io/link/LinkBuffer.h"
#include "io/link/QorvNetReceiver.h"

#include <QString>
#include <cstdint>
#include <memory>

class LinkPayloadCipher;
class Transport;

// The framed link: whole messages (a type byte and a payload) between two peers over TCP or
// UDP, optionally enciphered. A frame is a 12-byte header (0xAA 0xCA 0x59, type, payload length
// as int64 little-endian) and the payload; it travels in chunks, each followed by an 8-byte
// trailer (the payload length) that the receiver echoes for every chunk but the last.
// docs/link-protocol.md describes the wire format for outside peers.
//
// Threads: one thread at a time uses a link; nothing is locked. SendData blocks up to 1000 ms
// per chunk echo; the TCP checks may block for the transport's time-out. The link owns its
// transport, its cipher and its buffers.
class QorvNet
{
public:
    static constexpr int64_t kDefaultMaxPayloadLength = QorvNetReceiver::kDefaultMaxPayloadLength;

    // Cipher type 1 ACORN-128, 2 Ascon-128, 3 ChaCha20-Poly1305, any other value none. The UDP
    // receive-buffer size (0 or less: the system default) is handed to the UDP transport.
    QorvNet(int cipherType, const QString& key, bool tcp, int64_t udpReceiveBufferSize);
    ~QorvNet();

    QorvNet(const QorvNet&) = delete;
    QorvNet& operator=(const QorvNet&) = delete;

    static int HeaderSize() { return 12; }

    // Payload areas of the send and receive buffers (byte 12 on); with a size they grow first.
    // Null when the memory for a size cannot be had.
    uint8_t* SendBuf(int64_t payloadSize);
    uint8_t* SendBuf();
    int64_t SendBufSize() const;
    uint8_t* RecvBuf(int64_t payloadSize);
    uint8_t* RecvBuf();
    int64_t RecvBufSize() const;
    static uint8_t* AdjustBufferSize(
        uint8_t* buffer, int64_t capacity, int64_t needed, int64_t* newCapacity, bool keep);

    // Announced payload lengths above this are refused before anything is allocated.
    void SetMaxPayloadLength(int64_t maxLength) { m_receiver.SetMaxPayloadLength(maxLength); }
    int64_t MaxPayloadLength() const { return m_receiver.MaxPayloadLength(); }

    // 1 open, 0 pending, -1 not open.
    int InitServer(const QString& localAddress, int port, int timeoutMs);
    void InitClient(int localPort, const QString& remoteAddress, int remotePort, int timeoutMs);
    // 1 once the transport is open, 0 at the time-out.
    int WaitForConnection(int timeoutMs);
    bool IsConnected();
    bool IsTcp() const;

    // Sends the first `length` payload bytes of the send buffer as one message. Returns the
    // payload length sent (less after a partial send, negative when nothing went out), 0 for a
    // length below 1 or a missing echo, -1 for a length beyond the send buffer.
    int64_t SendData(uint8_t type, int64_t length, int64_t chunkLimit);
    // The last message sent in full again, without a chunk limit (0 when there is none).
    int64_t SendPrevData();
    // One receive step: the payload length of a complete message (type and payload set; the
    // payload stays valid until the next receive call), 0 while none is complete, or the
    // transport's negative answer.
    int64_t RecvData(uint8_t& type, uint8_t*& payload);
    void ResetRecvFlags();
    // Blocks until the transport has something to read, at most `timeoutMs`, so a receiver can
    // wait between receive steps without spinning; true when a receive step is worth making.
    bool WaitForIncoming(int timeoutMs);
    // Drops everything held and everything the transport has; answers the last read.
    int64_t FlushRecvBuf();

    // True while a bad header, a refused length or a misplaced trailer stops reception.
    bool IsReceptionBlocked() const { return m_receiver.Blocked(); }

    static void Sleep(int ms);
    static int64_t GetElapsedTime();

private:
    int64_t PullInbound();
    int64_t PullStream();
    bool ReadOnce(int available);
    void SendDueEchoes();
    bool WaitForEcho(int64_t length);
    void DecipherSettled();
    void PauseIncomingBeforeMove(int64_t count);
    int64_t HandOutFrame(uint8_t& type, uint8_t*& payload);
    uint8_t* PrepareOutgoing(uint8_t type, int64_t length);
    bool SendPiece(uint8_t* frame, int64_t start, int64_t piece, int64_t length);

    std::unique_ptr<Transport> m_transport; // TCP or UDP, chosen at construction
    std::unique_ptr<LinkPayloadCipher> m_cipher;
    int32_t m_server = 0;
    uint8_t m_prevType = 0;
    int64_t m_prevLength = 0;
    LinkBuffer m_cipherSendBuffer;
    QorvNetReceiver m_receiver;
    LinkBuffer m_sendBuffer;
};
