// RtvClientServer: the client role. One link task sends a request (the control state as the
// setters left it) at the request interval once the previous reply has come, and keeps each
// frame it receives in a frame slot for one reader.

#include "app/core/handover/FrameSlot.h"
#include "app/remote/RtvClientServer.h"
#include "app/remote/RtvLinkContext.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "app/remote/logic/RtvRequest.h"
#include "io/link/QorvNet.h"

#include <QDateTime>
#include <cstring>

namespace {

constexpr size_t kFrameSizeBytes = 8; // width and height in front of the JPEG in the slot

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The settings are written before StartTask because the link task reads them without a lock. An
// enciphered link without a pass phrase is refused before any member changes.
bool RtvClientServer::InitClient(
    int localPort, const QString& host, int remotePort, bool encrypt, bool tcp, QWidget* widget)
{
    if (encrypt && m_passPhrase.isEmpty()) {
        Report(2,
            QStringLiteral("RTV client not started: it is to encipher its link, but no pass "
                           "phrase is set."));
        return false;
    }
    m_bindAddress.clear();
    m_remoteHost = host;
    m_basePort = localPort;
    m_remotePort = remotePort;
    m_encrypt = encrypt;
    m_tcp = tcp;
    m_serverRole = false;
    // ClientPass publishes into this slot without a null check, so it must exist before the task
    // runs. A second call keeps the slot.
    if (!m_clientFrames)
        m_clientFrames = std::make_unique<FrameSlot>(kClientFrameCapacity);
    return StartTask(0, widget);
}

// One pass either looks for the reply or sends a request, never both: `awaiting` picks the branch,
// so a link has at most one request in flight.
void RtvClientServer::ClientPass(LinkContext& context)
{
    QorvNet* link = context.link.get();
    if (context.awaiting) {
        int width = 0;
        int height = 0;
        uchar* jpeg = nullptr;
        const int length = Client_RecvServerResponse(link, width, height, &jpeg);
        if (length > 0) {
            context.lastReplyMs = NowMs();
            context.awaiting = false;
            PublishClientFrame(width, height, jpeg, length);
        }
    } else if (NowMs() - context.lastSentMs > m_requestIntervalMs) {
        const bool fullScreen = m_linkFullScreen[0].load(std::memory_order_acquire) != 0;
        if (Client_SendRequestToServer(link, fullScreen, IsSystemEventsMode(), IsControlEnabled(),
                0, 0, RtvProtocol::kCaptureKind, m_scale, m_quality)) {
            context.awaiting = true;
            // The timeout counts from the request, not from the reply before it. With the default
            // 2000 ms, a request sent at 10000 that gets no reply drops the link in the first pass
            // after 12000.
            context.lastReplyMs = NowMs();
        }
        // Set after a failed send too, so the next try waits for the interval. lastReplyMs is left
        // alone in that case, so failures that go on end in the timeout below.
        context.lastSentMs = NowMs();
    }
    // A new link starts without a request in flight, so the client asks again.
    if (NowMs() - context.lastReplyMs > m_linkTimeoutMs) {
        context.link.reset();
        context.awaiting = false;
    }
}

void RtvClientServer::PublishClientFrame(int width, int height, const uchar* jpeg, int length)
{
    const size_t size = kFrameSizeBytes + size_t(length);
    // A frame that does not fit is dropped and not published. The capacity of 8 MiB is 8388608
    // bytes, so the largest JPEG that fits has 8388600.
    if (size > m_clientFrames->Capacity())
        return;
    uint8_t* frame = m_clientFrames->WriteBuffer();
    const int32_t dimensions[2] = { width, height };
    std::memcpy(frame, dimensions, sizeof dimensions);
    std::memcpy(frame + kFrameSizeBytes, jpeg, size_t(length));
    m_clientFrames->Publish(size);
}

// Returns false and leaves the outputs untouched before InitClient has made the slot and when no
// new frame has come.
bool RtvClientServer::TakeClientFrame(QByteArray& jpeg, int& width, int& height)
{
    if (!m_clientFrames)
        return false;
    size_t size = 0;
    bool wasNew = false;
    const uint8_t* frame = m_clientFrames->Latest(&size, &wasNew);
    if (!frame || !wasNew || size < kFrameSizeBytes)
        return false;
    int32_t dimensions[2];
    std::memcpy(dimensions, frame, sizeof dimensions);
    width = dimensions[0];
    height = dimensions[1];
    // This constructor copies the bytes, so the result does not depend on the slot's buffer
    // afterwards.
    jpeg = QByteArray(
        reinterpret_cast<const char*>(frame + kFrameSizeBytes), int(size - kFrameSizeBytes));
    return true;
}

uint64_t RtvClientServer::ClientFrameCount() const
{
    return m_clientFrames ? m_clientFrames->PublishedCount() : 0;
}

bool RtvClientServer::Client_SendRequestToServer(QorvNet* link, bool fullScreen, bool systemEvents,
    bool control, int width, int height, int kind, int scale, int quality)
{
    RtvRequest request;
    request.fullScreen = fullScreen;
    request.captureKind = uint8_t(kind);
    request.takeControl = control;
    request.systemEvents = systemEvents;
    request.scale = scale;
    request.quality = quality;
    request.width = width;
    request.height = height;
    {
        // The lock covers the copy and the clearing below and is released before the link is used,
        // so a setter does not wait for the network.
        std::lock_guard<std::mutex> lock(m_controlMutex);
        std::memcpy(request.keys, m_control.keys, sizeof request.keys);
        request.modifiers = m_control.modifiers;
        request.lastChar = m_control.lastChar;
        request.buttons = m_control.buttons;
        request.doubleClick = m_control.doubleClick != 0;
        request.x = m_control.x;
        request.y = m_control.y;
        request.wheelX = m_control.wheelX;
        request.wheelY = m_control.wheelY;
        // A double click and a wheel turn go out once.
        m_control.doubleClick = 0;
        m_control.wheelX = 0;
        m_control.wheelY = 0;
    }
    uint8_t* payload = link->SendBuf(RtvProtocol::kRequestSize);
    if (!payload)
        return false;
    EncodeRtvRequest(request, payload);
    // The flush must come before the send: after it, it could discard the reply to this very
    // request.
    link->FlushRecvBuf();
    return link->SendData(RtvProtocol::kMessageType, RtvProtocol::kRequestSize, 0)
        == RtvProtocol::kRequestSize;
}

// Returns the JPEG length, or 0 when less than a reply header came or the reply has no image. The
// image is handed out as a pointer, not a copy, so ClientPass publishes it before it touches the
// link again.
int RtvClientServer::Client_RecvServerResponse(QorvNet* link, int& width, int& height, uchar** jpeg)
{
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    const int64_t length = link->RecvData(type, payload);
    if (length < RtvProtocol::kReplyHeaderSize)
        return 0;
    RtvReplyHeader header;
    const uint8_t* image = nullptr;
    const int32_t jpegLength = ParseRtvReply(payload, length, header, &image);
    width = header.width;
    height = header.height;
    // Stored before the length check, so a reply without an image still updates the control state.
    m_lastReplyControl.store(payload[RtvProtocol::kControlState], std::memory_order_release);
    if (jpegLength <= 0)
        return 0;
    if (jpeg)
        *jpeg = const_cast<uchar*>(image);
    return jpegLength;
}
