#include "app/devices/ble/BleLinkWorker.h"

#include "app/core/DataSingleton.h"
#include "app/devices/ble/logic/BleLinkMessages.h"
#include "io/link/QorvNet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSetupTimeoutMs = 2000;
constexpr int64_t kSendBufferBytes = 2048;
// While a link exists the worker looks for a reply this often; without one it only waits for
// requests.
constexpr std::chrono::milliseconds kPollPeriod { 1 };
constexpr std::chrono::milliseconds kIdleWait { 100 };

} // namespace

BleLinkWorker::BleLinkWorker(BleLinkSettings settings)
    : m_settings(std::move(settings))
    , m_thread("BLE link")
{
    m_sendBytes.reserve(kSendBufferBytes);
    m_retired.reserve(8);
    m_thread.Start([this](WorkerThread&) { Run(); });
}

BleLinkWorker::~BleLinkWorker()
{
    m_mailbox.Quit();
    m_thread.Stop();
}

void BleLinkWorker::Retire(std::shared_ptr<void> object)
{
    {
        std::lock_guard<std::mutex> lock(m_retiredMutex);
        m_retired.push_back(std::move(object));
        m_retiredPending.fetch_add(1, std::memory_order_acq_rel);
    }
    m_mailbox.Wake();
}

int BleLinkWorker::LinksMade() const
{
    std::lock_guard<std::mutex> lock(m_retiredMutex);
    return m_linksMade;
}

void BleLinkWorker::Run()
{
    BleLinkMailbox::Work work;
    while (!m_mailbox.QuitRequested()) {
        ReleaseRetired();
        if (m_mailbox.TakeWork(work, m_sendBytes))
            Serve(work);
        if (m_link)
            Poll(work.epoch);
        m_mailbox.WaitForWork(m_link ? kPollPeriod : kIdleWait);
    }
    ReleaseRetired();
    m_link.reset(); // its sockets belong to this thread
}

void BleLinkWorker::Serve(const BleLinkMailbox::Work& work)
{
    if (work.link != BleLinkMailbox::LinkChange::None) {
        m_link.reset();
        m_lastLength = 0;
        if (work.link == BleLinkMailbox::LinkChange::New)
            MakeLink();
    }
    if (!m_link)
        return;
    if (work.flush)
        m_link->FlushRecvBuf();
    if (work.send) {
        m_lastType = work.type;
        m_lastLength = std::min<int64_t>(work.length, int64_t(m_sendBytes.size()));
        Send();
    } else if (work.resend && m_lastLength > 0) {
        // A frame cut off on the way never completes: what came of it goes.
        m_link->FlushRecvBuf();
        Send();
    }
}

// A new link is a new connection and a new cipher state, as the helper's side is after a start.
void BleLinkWorker::MakeLink()
{
    m_link
        = std::make_unique<QorvNet>(m_settings.cipherType, m_settings.keyText, m_settings.tcp, 0);
    m_link->SetMaxPayloadLength(BleLinkMessages::kMaxReplyPayload);
    m_link->SendBuf(kSendBufferBytes);
    m_link->InitClient(m_settings.serverPort + 1, m_settings.serverAddress, m_settings.serverPort,
        kSetupTimeoutMs);
    std::lock_guard<std::mutex> lock(m_retiredMutex);
    ++m_linksMade;
}

// The last message from the worker's own copy: a resend goes out even when the first send found
// no connection yet (the link then keeps no previous message).
void BleLinkWorker::Send()
{
    if (!m_link->IsConnected())
        m_link->WaitForConnection(kSetupTimeoutMs);
    uint8_t* buffer = m_link->SendBuf(m_lastLength);
    if (!buffer || m_lastLength <= 0)
        return;
    std::memcpy(buffer, m_sendBytes.data(), size_t(m_lastLength));
    m_link->SendData(m_lastType, m_lastLength, 0);
}

void BleLinkWorker::Poll(uint64_t epoch)
{
    if (!m_mailbox.ReplyRoom())
        return;
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    const int64_t length = m_link->RecvData(type, payload);
    if (length > 0) {
        m_mailbox.PutReply(type, payload, length, epoch);
        return;
    }
    if (!m_link->IsReceptionBlocked())
        return;
    // A bad header, a refused length or a misplaced trailer: the rest of that frame goes.
    m_link->FlushRecvBuf();
    if (!m_refusalReported) {
        m_refusalReported = true;
        DataSingleton::PostMessage(
            2, "SimBleClient: A malformed or oversized message from the BLE helper was dropped.");
    }
}

void BleLinkWorker::ReleaseRetired()
{
    std::vector<std::shared_ptr<void>> released;
    {
        std::lock_guard<std::mutex> lock(m_retiredMutex);
        if (m_retired.empty())
            return;
        released.swap(m_retired);
        m_retired.reserve(8);
    }
    const int count = int(released.size());
    released.clear(); // each ends its program and joins its worker
    m_retiredPending.fetch_sub(count, std::memory_order_acq_rel);
}
