// RtvClientServer: the link tasks. Each task loops in 5 ms passes, creates its link lazily and
// recreates it after a link time-out; a server task answers each request with a frame, a client
// task sends requests and keeps the frames that come back.

#include "app/core/handover/FrameSlot.h"
#include "app/remote/RtvClientServer.h"
#include "app/remote/RtvGuiRequests.h"
#include "app/remote/RtvLinkContext.h"
#include "app/remote/logic/RtvPointerMapping.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "app/remote/logic/RtvRequest.h"
#include "io/link/QorvNet.h"

#include <QDateTime>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kCipherAcorn = 1;
constexpr int kNoCipher = 0;
constexpr int kClientConnectWaitMs = 2000;

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

void RtvClientServer::CommThread(QWidget* widget, int index)
{
    std::atomic<int32_t>& state = m_linkState[index];
    int32_t starting = kStarting;
    if (!state.compare_exchange_strong(starting, kRunning)) {
        state.store(kEnded, std::memory_order_release); // stopped before it began
        return;
    }
    LinkContext context;
    context.index = index;
    context.widget = widget;
    for (;;) {
        if (state.load(std::memory_order_acquire) == kStopRequested
            && (m_serverRole || !context.awaiting)) {
            context.link.reset();
            state.store(kEnded, std::memory_order_release);
            return;
        }
        SleepMs(kPassMs);
        // The control state belongs to the server role: a client's own state is what it sends.
        if (m_serverRole && index == 0) {
            EndControlWhenNoneHolds();
            ProcessControlEvents(nullptr); // only system-events turns run here
        }
        if (!context.link) {
            context.link = m_serverRole ? CreateServerLink(index) : CreateClientLink();
            context.lastPassMs = NowMs();
            context.lastSentMs = context.lastPassMs;
            context.lastReplyMs = context.lastPassMs;
            m_lastRequestMs[index] = context.lastPassMs;
            context.awaiting = false;
            continue;
        }
        if (m_serverRole)
            ServerPass(context);
        else
            ClientPass(context);
    }
}

std::unique_ptr<QorvNet> RtvClientServer::CreateServerLink(int index) const
{
    auto link
        = std::make_unique<QorvNet>(m_encrypt ? kCipherAcorn : kNoCipher, m_passPhrase, m_tcp, 0);
    // A request is 562 bytes: a peer's announced length may not size anything beyond this.
    link->SetMaxPayloadLength(RtvProtocol::kServerMaxPayload);
    link->InitServer(m_bindAddress, m_basePort + index, kAcceptWaitMs);
    link->RecvBuf(kServerRecvBuffer);
    link->SendBuf(kServerSendBuffer);
    return link;
}

std::unique_ptr<QorvNet> RtvClientServer::CreateClientLink() const
{
    auto link
        = std::make_unique<QorvNet>(m_encrypt ? kCipherAcorn : kNoCipher, m_passPhrase, m_tcp, 0);
    link->InitClient(m_basePort, m_remoteHost, m_remotePort, kClientConnectWaitMs);
    link->SendBuf(kServerRecvBuffer);
    link->RecvBuf(kServerSendBuffer);
    return link;
}

void RtvClientServer::ServerPass(LinkContext& context)
{
    QorvNet& link = *context.link;
    if (link.IsTcp()) {
        const bool connected = link.IsConnected();
        if (!connected && context.wasConnected)
            LinkGone(context.index); // the client closed its connection
        context.wasConnected = connected;
        if (!connected) {
            SleepMs(kWaitForClientMs);
            if (NowMs() - context.lastPassMs > m_linkTimeoutMs) {
                context.link.reset();
                return;
            }
        }
    } else if (NowMs() - m_lastRequestMs[context.index] > m_linkTimeoutMs) {
        LinkGone(context.index); // a datagram client that has fallen silent has gone
    }
    context.lastPassMs = NowMs();
    ServerProcess(context.link.get(), context.widget, context.index);
}

int64_t RtvClientServer::ServerProcess(QorvNet* link, QWidget* widget, int index)
{
    (void)widget; // the grab goes through the GUI thread's requests object
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    const int64_t length = link->RecvData(type, payload);
    // A bad header or a refused length would stop reception for good: start afresh.
    if (link->IsReceptionBlocked()) {
        link->FlushRecvBuf();
        return 0;
    }
    if (length < RtvProtocol::kRequestSize)
        return 0;
    if (length > RtvProtocol::kRequestSize) {
        link->FlushRecvBuf();
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    m_lastRequestMs[index] = NowMs();
    RtvRequest request;
    DecodeRtvRequest(payload, length, request); // copied: the link may reuse its buffer
    TakeRequestFlags(request, index);

    QImage& image = m_linkImage[index];
    QByteArray& jpeg = m_linkJpeg[index];
    EncodeFrame(request.scale, request.quality, image, jpeg);
    const int64_t sent = SendReply(link, request.head, image, jpeg);
    m_turns.fetch_add(1, std::memory_order_relaxed);
    m_turnNs.fetch_add(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - start)
                                    .count()),
        std::memory_order_relaxed);
    return sent;
}

void RtvClientServer::TakeRequestFlags(const RtvRequest& request, int index)
{
    if (request.fullScreen && !m_allowFullScreen)
        SayOnce(m_fullScreenRefusedSaid, 2,
            QStringLiteral("RTV server: a client asked for the whole screen, which this panel does "
                           "not allow (setting \"rtv_full_screen\"); it is sent the panel's "
                           "window."));
    m_linkFullScreen[index].store(
        request.fullScreen && m_allowFullScreen ? 1 : 0, std::memory_order_release);
    const bool wasControlling = m_linkControl[index].exchange(request.takeControl ? 1 : 0);
    if (!request.takeControl) {
        if (wasControlling) {
            std::lock_guard<std::mutex> lock(m_controlMutex);
            ReleaseHeldInput(); // ending control lets go of what the client held
        }
        return;
    }
    if (request.systemEvents && !m_allowSystemEvents)
        SayOnce(m_systemEventsRefusedSaid, 2,
            QStringLiteral("RTV server: a client asked for system-wide input, which this panel "
                           "does not allow (setting \"rtv_system_events\"); its input goes to the "
                           "panel only."));
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.TakeControlPart(request, m_allowSystemEvents);
    m_newControlData.store(1, std::memory_order_release);
}

// The frame of one request: grabbed on the GUI thread, scaled and encoded here. A failed grab
// leaves the image null and the JPEG empty, a failed encoding the JPEG empty.
void RtvClientServer::EncodeFrame(int scale, int quality, QImage& image, QByteArray& jpeg)
{
    jpeg.clear();
    QImage grab;
    if (!m_gui->Grab(grab, kGrabWaitMs)) {
        image = QImage();
        return;
    }
    image = ScaleImage(grab, scale);
    if (image.isNull()
        || !ImageToByteArray(image, jpeg, RtvPointerMapping::JpegQuality(quality), "JPG"))
        jpeg.clear();
}

int64_t RtvClientServer::SendReply(
    QorvNet* link, const uint8_t* request, const QImage& image, const QByteArray& jpeg)
{
    const int64_t length = jpeg.size();
    uint8_t* payload = link->SendBuf(length + kSendHeadroom);
    if (!payload)
        return 0;
    WriteRtvReplyHeader(
        request, IsServerControlEnabled(), image.width(), image.height(), length, payload);
    if (length > 0)
        std::memcpy(payload + RtvProtocol::kReplyHeaderSize, jpeg.constData(), size_t(length));
    return link->SendData(RtvProtocol::kMessageType, RtvProtocol::kReplyHeaderSize + length, 0);
}

// A client that has gone holds nothing: its keys and buttons are let go of, and its capture
// mode no longer counts.
void RtvClientServer::LinkGone(int index)
{
    m_linkFullScreen[index].store(0, std::memory_order_release);
    if (m_linkControl[index].exchange(0)) {
        std::lock_guard<std::mutex> lock(m_controlMutex);
        ReleaseHeldInput();
    }
}

// Task 0 with no client in control: the control state is reset. What the replay still holds
// down is released first (the memory is kept until the replay has let go of it).
void RtvClientServer::EndControlWhenNoneHolds()
{
    if (IsServerControlEnabled())
        return;
    std::lock_guard<std::mutex> lock(m_controlMutex);
    m_control.Reset();
    if (m_memory.HoldsInput())
        m_newControlData.store(1, std::memory_order_release);
    else
        m_memory.Reset();
}

void RtvClientServer::ReleaseHeldInput()
{
    m_control.ReleaseAll();
    m_newControlData.store(1, std::memory_order_release);
}
