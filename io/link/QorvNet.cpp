#include "io/link/QorvNet.h"

#include "common/NetworkHelpers.h"
#include "common/RealTimer.h"
#include "io/link/LinkPayloadCipher.h"
#include "io/link/LinkTransportFactory.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>

namespace {

constexpr int64_t kHeaderSize = QorvNetReceiver::kHeaderSize;
constexpr int64_t kTrailerSize = QorvNetReceiver::kTrailerSize;
constexpr int64_t kBufferHeadroom = QorvNetReceiver::kHeadroom;
constexpr int64_t kUdpChunkLimit = 60000;
constexpr int kEchoWaitMs = 1000;
// With a cipher that enciphers while sending, a stream chunk goes out in writes of this many
// frame bytes, each enciphered just before it leaves, so the first bytes are on their way while
// the rest is still being enciphered.
constexpr int64_t kSendSliceBytes = 64 * 1024;
// Arrived payload is deciphered once this much has gathered (or the frame is complete): soon
// enough that the bytes are still in the cache, in pieces large enough for the vector code.
constexpr int64_t kDecipherBatchBytes = 16 * 1024;
// One receive step reads at most this often, so a flooding peer cannot hold its caller.
constexpr int kMaxReadsPerStep = 256;

void WriteHeader(uint8_t* frame, uint8_t type, int64_t length)
{
    std::memcpy(frame, QorvNetReceiver::kMagic, sizeof QorvNetReceiver::kMagic);
    frame[3] = type;
    std::memcpy(frame + 4, &length, sizeof length); // little-endian on every target
}

} // namespace

QorvNet::QorvNet(int cipherType, const QString& key, bool tcp, int64_t udpReceiveBufferSize)
    : m_transport(CreateLinkTransport(tcp, udpReceiveBufferSize))
    , m_cipher(LinkPayloadCipher::Create(cipherType, key))
    , m_receiver(m_transport->IsDatagram())
    , m_sendBuffer(15)
{
    if (m_cipher)
        m_cipherSendBuffer.Ensure(15, 15);
}

QorvNet::~QorvNet()
{
    if (m_cipher)
        m_cipher->DropIncoming(); // no helper may touch the receive buffer once it goes
}

uint8_t* QorvNet::SendBuf(int64_t payloadSize)
{
    payloadSize = std::max<int64_t>(payloadSize, 0);
    if (payloadSize > QorvNetReceiver::kLargestBuffer)
        return nullptr;
    if (!m_sendBuffer.Ensure(
            payloadSize + kHeaderSize, payloadSize + kHeaderSize + kBufferHeadroom))
        return nullptr;
    return SendBuf();
}

uint8_t* QorvNet::SendBuf()
{
    return m_sendBuffer.Data() + kHeaderSize;
}

int64_t QorvNet::SendBufSize() const
{
    return m_sendBuffer.Capacity() - kHeaderSize;
}

uint8_t* QorvNet::RecvBuf(int64_t payloadSize)
{
    if (m_cipher)
        m_cipher->PauseIncoming(); // growing moves the bytes of a frame in progress
    if (!m_receiver.Reserve(std::max<int64_t>(payloadSize, 0)))
        return nullptr;
    return RecvBuf();
}

uint8_t* QorvNet::RecvBuf()
{
    return m_receiver.Data() + kHeaderSize;
}

int64_t QorvNet::RecvBufSize() const
{
    return m_receiver.Capacity() - kHeaderSize;
}

uint8_t* QorvNet::AdjustBufferSize(
    uint8_t* buffer, int64_t capacity, int64_t needed, int64_t* newCapacity, bool keep)
{
    if (capacity >= needed)
        return buffer;
    uint8_t* fresh = new (std::nothrow) uint8_t[size_t(needed + kBufferHeadroom)];
    if (!fresh)
        return buffer;
    if (keep && capacity > 0 && buffer)
        std::memcpy(fresh, buffer, size_t(capacity));
    delete[] buffer;
    if (newCapacity)
        *newCapacity = needed + kBufferHeadroom;
    return fresh;
}

int QorvNet::InitServer(const QString& localAddress, int port, int timeoutMs)
{
    m_server = 1;
    const QByteArray local = localAddress.toLatin1();
    TransportEndpoint endpoint;
    endpoint.localAddress = local.constData();
    endpoint.localPort = uint16_t(port);
    endpoint.timeoutMs = timeoutMs;
    endpoint.serving = true;
    m_transport->Setup(endpoint);
    m_transport->Open();
    return m_transport->Open();
}

void QorvNet::InitClient(int localPort, const QString& remoteAddress, int remotePort, int timeoutMs)
{
    m_server = 0;
    const char* local = "0.0.0.0";
    if (remoteAddress == QLatin1String("127.0.0.1"))
        local = "127.0.0.1";
    else if (IsValidIP6(remoteAddress, false))
        local = "::";
    const QByteArray remote = remoteAddress.toLatin1();
    TransportEndpoint endpoint;
    endpoint.localAddress = local;
    endpoint.localPort = uint16_t(localPort);
    endpoint.remoteAddress = remote.constData();
    endpoint.remotePort = uint16_t(remotePort);
    endpoint.timeoutMs = timeoutMs;
    m_transport->Setup(endpoint);
    // TCP: the first poll creates and binds the socket, the second connects.
    m_transport->Open();
    m_transport->Open();
}

int QorvNet::WaitForConnection(int timeoutMs)
{
    RealTimer timer(timeoutMs);
    for (;;) {
        if (m_transport->Open() > 0)
            return 1;
        if (timer.IsTimeout())
            return 0;
        Sleep(1);
    }
}

bool QorvNet::IsConnected()
{
    return m_transport->Open() > 0;
}

bool QorvNet::IsTcp() const
{
    return !m_transport->IsDatagram();
}

int64_t QorvNet::SendData(uint8_t type, int64_t length, int64_t chunkLimit)
{
    m_prevType = 0;
    m_prevLength = 0;
    if (length <= 0)
        return 0;
    if (length > SendBufSize())
        return -1;
    uint8_t* frame = PrepareOutgoing(type, length);
    if (!frame)
        return -1;
    const int64_t frameSize = length + kHeaderSize;
    int64_t chunk = (chunkLimit <= 0 || frameSize < chunkLimit) ? frameSize : chunkLimit;
    if (m_transport->IsDatagram())
        chunk = std::min(chunk, kUdpChunkLimit);
    chunk = std::min<int64_t>(chunk, INT_MAX - kTrailerSize);
    int64_t sent = 0;
    bool echoed = true;
    for (;;) {
        const int64_t piece = std::min(chunk, frameSize - sent);
        if (m_transport->Open() == 0)
            break; // connection still pending (or a datagram socket not yet bound)
        if (!SendPiece(frame, sent, piece, length))
            break;
        sent += piece;
        if (sent >= frameSize)
            break;
        if (!WaitForEcho(length)) {
            echoed = false;
            break;
        }
    }
    if (m_cipher)
        m_cipher->EndSend();
    if (!echoed)
        return 0;
    m_prevType = type;
    m_prevLength = length;
    return sent - kHeaderSize;
}

// One chunk of the frame and its trailer, written in place behind it (the 8 bytes there are put
// back afterwards). A chunk is one write, except over a stream with a cipher that enciphers
// while sending: there it goes in slices, each enciphered just before it is written. True when
// every byte went out.
bool QorvNet::SendPiece(uint8_t* frame, int64_t start, int64_t piece, int64_t length)
{
    const int64_t end = start + piece;
    const bool sliced = !m_transport->IsDatagram() && m_cipher && m_cipher->EnciphersWhileSending();
    const int64_t slice = sliced ? kSendSliceBytes : piece;
    for (int64_t at = start; at < end;) {
        int64_t sliceEnd = std::min(end, at + slice);
        // What the helper threads have enciphered ahead goes out in the same write.
        if (m_cipher)
            sliceEnd = std::min(end,
                std::max(
                    sliceEnd, m_cipher->EncipherThrough(sliceEnd - kHeaderSize) + kHeaderSize));
        const bool last = sliceEnd == end;
        // The bytes under the trailer are enciphered first, so that nothing writes them while
        // the trailer lies there.
        if (m_cipher && last)
            m_cipher->EncipherThrough(end + kTrailerSize - kHeaderSize);
        const int64_t count = sliceEnd - at + (last ? kTrailerSize : 0);
        uint8_t saved[kTrailerSize];
        if (last) {
            std::memcpy(saved, frame + end, kTrailerSize);
            std::memcpy(frame + end, &length, kTrailerSize);
        }
        const int written = m_transport->Write(frame + at, int(count));
        if (last)
            std::memcpy(frame + end, saved, kTrailerSize);
        if (written < count)
            return false;
        at = sliceEnd;
    }
    return true;
}

int64_t QorvNet::SendPrevData()
{
    return SendData(m_prevType, m_prevLength, 0);
}

int64_t QorvNet::RecvData(uint8_t& type, uint8_t*& payload)
{
    m_receiver.ReleaseHandedOut();
    const int64_t answer = m_receiver.FrameReady() ? 1 : PullInbound();
    if (!m_receiver.FrameReady())
        return answer < 0 ? answer : 0;
    return HandOutFrame(type, payload);
}

bool QorvNet::WaitForIncoming(int timeoutMs)
{
    return m_receiver.FrameReady() || m_transport->WaitReadable(timeoutMs);
}

void QorvNet::ResetRecvFlags()
{
    if (m_cipher)
        m_cipher->DropIncoming();
    m_receiver.Reset();
}

int64_t QorvNet::FlushRecvBuf()
{
    if (m_cipher)
        m_cipher->DropIncoming();
    m_receiver.Reset();
    const int capacity = int(std::min<int64_t>(m_receiver.Capacity(), INT_MAX));
    int result = 0;
    do {
        result = m_transport->Read(m_receiver.Data(), capacity);
    } while (result > 0);
    return result;
}

void QorvNet::Sleep(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t QorvNet::GetElapsedTime()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Reads what the transport has (as far as the frame in progress or an awaited echo goes) and
// answers the last availability reading.
int64_t QorvNet::PullInbound()
{
    if (!m_transport->IsDatagram())
        return PullStream();
    int64_t answer = 0;
    for (int reads = 0; reads < kMaxReadsPerStep; ++reads) {
        // Asked before the size: a datagram pending then is the one whose size is read, so a
        // size of 0 means an empty datagram, which would stall the queue, not "none yet".
        const bool datagramPending = m_transport->IsDatagram() && m_transport->HasPending();
        answer = m_transport->Available();
        if (answer == 0 && datagramPending) {
            uint8_t empty[1];
            m_transport->Read(empty, sizeof empty);
            continue;
        }
        if (answer < 1 || !ReadOnce(int(answer)))
            break;
        if (m_receiver.FrameReady() || m_receiver.EchoSeen() || m_receiver.Blocked())
            break;
    }
    if (answer == 0 && !m_transport->IsDatagram()) {
        m_receiver.StreamPaused();
        DecipherSettled();
        SendDueEchoes();
    }
    return answer;
}

// Over a stream the link reads what the frame in progress still wants straight into its buffer
// (the read takes what has arrived); only a read that would grow the buffer asks first how much
// has arrived, so the buffer grows by what is there, not by what the peer announced. Answers the
// last read (0 once the stream has paused, negative when the transport is not connected), or 1
// when nothing is to be read now.
int64_t QorvNet::PullStream()
{
    int64_t answer = 1;
    for (int reads = 0; reads < kMaxReadsPerStep; ++reads) {
        int64_t wanted = m_receiver.BytesWanted();
        if (wanted < 1)
            return 1; // nothing to read now; the stream need not have paused
        if (m_receiver.ReadMovesBuffer(wanted)) {
            const int available = m_transport->Available();
            if (available < 1) {
                answer = available;
                break;
            }
            wanted = std::min<int64_t>(wanted, available);
        }
        wanted = std::min<int64_t>(wanted, INT_MAX);
        PauseIncomingBeforeMove(wanted);
        uint8_t* at = m_receiver.PrepareRead(wanted);
        if (!at)
            return 1;
        answer = m_transport->Read(at, int(wanted));
        if (answer < 1)
            break;
        m_receiver.StreamBytesRead(answer);
        DecipherSettled();
        SendDueEchoes();
        if (m_receiver.FrameReady() || m_receiver.EchoSeen() || m_receiver.Blocked())
            return answer;
    }
    if (answer == 0) {
        m_receiver.StreamPaused();
        DecipherSettled();
        SendDueEchoes();
    }
    return answer;
}

bool QorvNet::ReadOnce(int available)
{
    if (!m_transport->IsDatagram()) {
        const int64_t wanted = std::min<int64_t>(available, m_receiver.BytesWanted());
        PauseIncomingBeforeMove(wanted);
        uint8_t* at = wanted > 0 ? m_receiver.PrepareRead(wanted) : nullptr;
        if (!at)
            return false;
        const int got = m_transport->Read(at, int(wanted));
        if (got < 1)
            return false;
        m_receiver.StreamBytesRead(got);
    } else {
        PauseIncomingBeforeMove(available);
        uint8_t* at
            = m_receiver.WantsDatagram(available) ? m_receiver.PrepareRead(available) : nullptr;
        if (!at)
            return false;
        const int got = m_transport->Read(at, available);
        if (got < 0)
            return false;
        if (got > 0)
            m_receiver.DatagramRead(got);
    }
    DecipherSettled();
    SendDueEchoes();
    return true;
}

void QorvNet::SendDueEchoes()
{
    for (int64_t length = m_receiver.TakeEchoDue(); length > 0; length = m_receiver.TakeEchoDue())
        m_transport->Write(reinterpret_cast<const uint8_t*>(&length), kTrailerSize);
}

// Waits for the echo of the chunk just sent; whatever else the peer sends meanwhile stays for
// RecvData (and its chunk trailers are echoed, so a peer that sends at the same time goes on).
bool QorvNet::WaitForEcho(int64_t length)
{
    m_receiver.AwaitEcho(length);
    RealTimer timer(kEchoWaitMs);
    bool seen = m_receiver.EchoSeen();
    while (!seen && !timer.IsTimeout()) {
        Sleep(1);
        PullInbound();
        seen = m_receiver.EchoSeen();
    }
    m_receiver.StopAwaitingEcho();
    return seen;
}

// The whole payload is deciphered (whatever the helpers still had of it included) before the
// caller sees any of it.
int64_t QorvNet::HandOutFrame(uint8_t& type, uint8_t*& payload)
{
    if (m_cipher)
        m_cipher->FinishIncoming(m_receiver.Data() + kHeaderSize, m_receiver.ExpectedLength());
    return m_receiver.TakeFrame(type, payload);
}

// Deciphers in place what has arrived of the frame in progress, in batches, when the cipher
// allows it before the frame is complete (a large frame on helper threads while reading on).
void QorvNet::DecipherSettled()
{
    if (!m_cipher || !m_cipher->DeciphersAsBytesArrive()
        || m_receiver.SettledPending() < kDecipherBatchBytes)
        return;
    int64_t start = 0;
    int64_t end = 0;
    if (m_receiver.TakeSettledPayload(start, end))
        m_cipher->IncomingSettled(
            m_receiver.Data() + kHeaderSize, end - kHeaderSize, m_receiver.ExpectedLength());
}

// A read that grows the receive buffer moves the frame in progress: no helper may be
// deciphering it then.
void QorvNet::PauseIncomingBeforeMove(int64_t count)
{
    if (m_cipher && m_receiver.ReadMovesBuffer(count))
        m_cipher->PauseIncoming();
}

// Writes the header in front of the payload and, with a cipher, in front of the cipher send
// buffer, where the payload is enciphered while it is sent; answers the frame to send.
uint8_t* QorvNet::PrepareOutgoing(uint8_t type, int64_t length)
{
    uint8_t* plain = m_sendBuffer.Data();
    WriteHeader(plain, type, length);
    if (!m_cipher)
        return plain;
    const int64_t frameSize = length + kHeaderSize;
    if (!m_cipherSendBuffer.Ensure(frameSize + kTrailerSize, length + kBufferHeadroom + 20))
        return nullptr;
    uint8_t* sealed = m_cipherSendBuffer.Data();
    std::memcpy(sealed, plain, kHeaderSize);
    m_cipher->BeginSend(sealed + kHeaderSize, plain + kHeaderSize, length);
    return sealed;
}
