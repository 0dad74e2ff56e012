// SimGPIO: the node tasks, the hand-over of requests through the task state word, the framed
// send and receive, the cyclic exchange with its quality of service and pacing.

#include "io/board/BoardFrame.h"
#include "io/board/BoardNetTransport.h"
#include "io/board/SimGPIO.h"
#include "io/board/SimGPIOScratch.h"
#include "io/board/SimGpioNode.h"
#include "io/transport/EmulatedBoardTransport.h"
#include "io/transport/SerialTransport.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace {

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A receive waits on its transport for the reply (the transport's own blocking wait, bounded by
// what is left of the time-out), in slices of at most this long, so that an end of the task is
// seen while a board stays silent.
constexpr int kLongestWaitSliceMs = 50;
// Tasks that run for the master's whole life must leave the pool room for other work (the
// remote-view link tasks take four).
constexpr int kPoolReserve = 6;
// Set-up of a port (a TCP listener waits up to about five seconds for its device).
constexpr int kStartBoundMs = 20000;
// Slack on top of the exchange's own time-out before a requester gives up waiting.
constexpr int kHandOverSlackMs = 5000;

const char* FaultText(int kind)
{
    static const char* const texts[] = { "no reply", "error reply 0x76", "checksum error",
        "reply too short for its endpoints", "send failed", "request does not fit the frame",
        "device reply does not carry the emulated board's inputs" };
    return texts[kind];
}

int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepUntilNs(int64_t instantNs)
{
    timespec at {};
    at.tv_sec = time_t(instantNs / 1000000000);
    at.tv_nsec = long(instantNs % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) { }
}

// While a node task paces its rounds its sleeps end when asked (the default slack of a thread
// at normal priority lets them end up to 50 us late); the pool thread gets its default back.
struct PreciseSleeps
{
    PreciseSleeps() { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }
    ~PreciseSleeps() { prctl(PR_SET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL); }
    PreciseSleeps(const PreciseSleeps&) = delete;
    PreciseSleeps& operator=(const PreciseSleeps&) = delete;
};

// The status word is a model variable that the model reads while it steps: one aligned store.
void StoreStatus(int32_t* status, int32_t value)
{
    __atomic_store_n(status, value, __ATOMIC_RELAXED);
}

} // namespace

void SimGPIO::EnsurePoolRoom() const
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int needed = pool->activeThreadCount() + 1 + kPoolReserve;
    if (pool->maxThreadCount() < needed)
        pool->setMaxThreadCount(needed);
}

void SimGPIO::CreateNodeThread(GPIO_NODE_STRUCT* node)
{
    auto& scratch = m_scratch[node];
    if (!scratch)
        scratch = std::make_unique<NodeScratch>();
    NodeScratch* own = scratch.get();
    node->task_state.store(GPIO_TASK_STARTING, std::memory_order_release);
    EnsurePoolRoom();
    QtConcurrent::run(QThreadPool::globalInstance(), [this, node, own] { CommThread(node, own); });
    if (!WaitWhileState(node, GPIO_TASK_STARTING, kStartBoundMs))
        DisplayMsg(QStringLiteral("Board task of %1 is slow to start.")
                       .arg(QString::fromLatin1(node->name)),
            2);
}

bool SimGPIO::WaitWhileState(GPIO_NODE_STRUCT* node, int32_t state, int boundMs) const
{
    const int64_t start = NowMs();
    while (node->task_state.load(std::memory_order_acquire) == state) {
        if (NowMs() - start > boundMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

void SimGPIO::CommThread(GPIO_NODE_STRUCT* node, NodeScratch* scratch)
{
    // The requester fills in the node and its scratch before it stores the starting state
    // with release and queues the task; loading that word first makes them visible to this
    // thread by the node's own hand-off, not only by the thread pool's queue.
    node->task_state.load(std::memory_order_acquire);
    CreateNodeSocket(node, scratch->deviceless);
    // An end requested while the port was being set up stays requested.
    int32_t starting = GPIO_TASK_STARTING;
    node->task_state.compare_exchange_strong(starting, GPIO_TASK_IDLE, std::memory_order_acq_rel);
    // A round waits the master's time-out for its reply. The quality tags are registered at each
    // run start, after the task has started and without waiting for it, so the task never finds
    // one here; reading the list at task start would only race with that registration.
    std::vector<uint8_t> request(kBufferSize + 8);
    std::vector<uint8_t> reply(kBufferSize + 8);
    for (;;) {
        int32_t state = node->task_state.load(std::memory_order_acquire);
        if (state == GPIO_TASK_END)
            break;
        if (state == GPIO_TASK_CYCLIC) {
            RunCyclicExchange(node, m_timeoutMs, request.data(), reply.data());
        } else if (state == GPIO_TASK_SEND) {
            FlushInput(node);
            GPIO_NODE_STRUCT* target = scratch->target ? scratch->target : node;
            node->exchange_length = Send(target, node->exchange_buffer, node->exchange_length);
            node->task_state.compare_exchange_strong(state, GPIO_TASK_IDLE);
        } else if (state == GPIO_TASK_RECEIVE) {
            node->exchange_length = Receive(
                node, node->exchange_buffer, node->exchange_length, node->exchange_timeout_ms);
            node->task_state.compare_exchange_strong(state, GPIO_TASK_IDLE);
        }
        QThread::msleep(1);
    }
    DeleteNodeSocket(node);
    node->task_state.store(GPIO_TASK_NONE, std::memory_order_release);
}

bool SimGPIO::CreateNodeSocket(GPIO_NODE_STRUCT* node, bool deviceless)
{
    const QString address = QString::fromLatin1(node->name);
    std::unique_ptr<Transport> port;
    const QByteArray serialName = address.toLatin1();
    if (node->emulated && deviceless)
        port = std::make_unique<EmulatedBoardTransport>(node->emulated);
    else if (node->transport_kind == GPIO_PORT_TCP && !node->client)
        port = BoardNetTransport::OpenTcpClient(address, uint16_t(node->number2));
    else if (node->transport_kind == GPIO_PORT_TCP)
        port = BoardNetTransport::OpenTcpServer(address, uint16_t(node->number2));
    else if (node->transport_kind == GPIO_PORT_UDP)
        port
            = BoardNetTransport::OpenUdp(uint16_t(node->number1), address, uint16_t(node->number2));
    else if (node->transport_kind == GPIO_PORT_SERIAL)
        port = std::make_unique<SerialTransport>(serialName.constData(),
            int(node->parent ? node->parent->settings_baud : node->number1), node->control_code);
    else if (node->transport_kind == GPIO_PORT_RS485)
        port = std::make_unique<Rs485Transport>(serialName.constData(),
            int(node->parent ? node->parent->settings_baud : node->number1), node->control_code,
            int(node->number2));
    if (port && node->transport_kind >= GPIO_PORT_SERIAL) {
        // Up to five checks, 100 ms apart, for the serial device to report open.
        for (int i = 0; i < 5 && port->Open() <= 0; ++i)
            QThread::msleep(100);
        if (port->Open() <= 0)
            port.reset();
    }
    // Raw Ethernet has no transport: the node is reported not created.
    node->port = port.release();
    QThread::msleep(100);
    return node->port != nullptr;
}

void SimGPIO::DeleteNodeSocket(GPIO_NODE_STRUCT* node)
{
    if (node->port)
        node->port->Close();
    delete node->port;
    node->port = nullptr;
    QThread::msleep(100);
}

// Drops whatever arrived unasked (a late reply to an earlier attempt), so that it cannot be
// taken as the answer to the next request.
void SimGPIO::FlushInput(GPIO_NODE_STRUCT* node)
{
    Transport* port = TaskNodeOf(node)->port;
    if (!port)
        return;
    uint8_t sink[512];
    for (int i = 0; i < 256 && port->HasPending(); ++i) {
        if (port->Read(sink, int(sizeof sink)) < 0)
            break;
    }
}

int SimGPIO::Send(GPIO_NODE_STRUCT* node, uint8_t* frame, int length)
{
    Transport* port = TaskNodeOf(node)->port;
    if (!port || length < BoardFrame::kHeaderSize)
        return -1;
    if (IsBusSlave(node))
        port->SelectStation(int(node->number2));
    const int wire = length + ((frame[0] & BoardFrame::kPadBit) ? 1 : 0);
    int sent = 0;
    while (sent < wire) {
        const int n = port->Write(frame + sent, wire - sent);
        if (n <= 0)
            return -1;
        sent += n;
    }
    return std::min(sent, length);
}

int SimGPIO::Receive(GPIO_NODE_STRUCT* node, uint8_t* buffer, int capacity, int timeoutMs)
{
    if (capacity < 1)
        return 0;
    node = TaskNodeOf(node);
    Transport* port = node->port;
    if (!port)
        return -1;
    BoardFrame::Receiver receiver(buffer, capacity);
    int64_t lastByte = NowMs();
    for (;;) {
        const int64_t waited = NowMs() - lastByte;
        if (timeoutMs >= 0 && waited > timeoutMs)
            return -1;
        if (node->task_state.load(std::memory_order_acquire) == GPIO_TASK_END)
            return -1;
        // Up to the first whole millisecond past the time-out, which ends the receive; the wait
        // returns at once when bytes are there already.
        const int64_t left = timeoutMs >= 0 ? timeoutMs + 1 - waited : kLongestWaitSliceMs;
        if (!port->WaitReadable(int(std::clamp<int64_t>(left, 1, kLongestWaitSliceMs))))
            continue;
        const int got = port->Read(receiver.WritePointer(), receiver.SpaceLeft());
        if (got < 0)
            return -1;
        if (got == 0)
            continue;
        lastByte = NowMs();
        const auto status = receiver.Commit(got);
        if (status == BoardFrame::Receiver::Complete)
            return receiver.ReportedLength();
        if (status != BoardFrame::Receiver::Incomplete)
            return -1;
    }
}

// Hands one request to the task: waits (bounded) until the task is idle (a request given up
// earlier may still be running), fills the exchange fields, writes the state only if it still
// reads idle, and waits (bounded) until the task has put its result.
bool SimGPIO::HandOver(
    GPIO_NODE_STRUCT* node, int32_t state, uint8_t* buffer, int length, int timeoutMs, int boundMs)
{
    if (!WaitWhileState(node, GPIO_TASK_SEND, boundMs)
        || !WaitWhileState(node, GPIO_TASK_RECEIVE, boundMs)
        || node->task_state.load(std::memory_order_acquire) != GPIO_TASK_IDLE)
        return false;
    node->exchange_buffer = buffer;
    node->exchange_length = length;
    node->exchange_timeout_ms = timeoutMs;
    int32_t idle = GPIO_TASK_IDLE;
    if (!node->task_state.compare_exchange_strong(idle, state, std::memory_order_acq_rel))
        return false;
    const int64_t start = NowMs();
    int spins = 0;
    while (node->task_state.load(std::memory_order_acquire) == state) {
        if (NowMs() - start > boundMs)
            return false;
        if (++spins > 1000)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return node->task_state.load(std::memory_order_acquire) == GPIO_TASK_IDLE;
}

int SimGPIO::SendRecvData(GPIO_NODE_STRUCT* node, uint8_t* request, int payloadLength, uint8_t code,
    uint8_t* reply, int replyCapacity, int timeoutMs, int attempts)
{
    if (payloadLength < 0 || payloadLength > kBufferSize - BoardFrame::kHeaderSize)
        return -2;
    if (node->emulated) {
        BoardFrame::Seal(request, code, payloadLength);
        return InProcessRequest(node, request, payloadLength, reply, replyCapacity);
    }
    GPIO_NODE_STRUCT* const target = node;
    node = TaskNodeOf(node);
    auto found = m_scratch.find(node);
    if (attempts < 1 || found == m_scratch.end())
        return -2;
    NodeScratch& scratch = *found->second;
    const int frameLength = BoardFrame::kHeaderSize + payloadLength;
    BoardFrame::Seal(request, code, payloadLength);
    const int capacity = std::min(replyCapacity, kBufferSize);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (node->task_state.load(std::memory_order_acquire) == GPIO_TASK_NONE)
            continue;
        // The scratch request is rewritten only while the task is idle (HandOver waits).
        if (!WaitWhileState(node, GPIO_TASK_SEND, kHandOverSlackMs)
            || !WaitWhileState(node, GPIO_TASK_RECEIVE, std::max(timeoutMs, 0) + kHandOverSlackMs))
            continue;
        std::copy(request, request + frameLength + 1, scratch.request);
        scratch.target = target;
        if (!HandOver(node, GPIO_TASK_SEND, scratch.request, frameLength, 0, kHandOverSlackMs)
            || node->exchange_length < frameLength)
            continue;
        if (!HandOver(node, GPIO_TASK_RECEIVE, scratch.reply, capacity, timeoutMs,
                std::max(timeoutMs, 0) + kHandOverSlackMs))
            continue;
        const int received = node->exchange_length;
        if (received < BoardFrame::kHeaderSize || scratch.reply[0] == BoardFrame::kErrorReply
            || !BoardFrame::ChecksumMatches(scratch.reply, received))
            continue;
        std::copy(scratch.reply, scratch.reply + std::min(received, capacity), reply);
        return BoardFrame::PayloadLength(scratch.reply);
    }
    return -2;
}

// The emulated board answers every request but the cyclic exchange itself, on the requester's
// thread: its task touches the board only during the exchange, when no request is made.
int SimGPIO::InProcessRequest(
    GPIO_NODE_STRUCT* node, uint8_t* request, int payloadLength, uint8_t* reply, int replyCapacity)
{
    const int32_t state = TaskNodeOf(node)->task_state.load(std::memory_order_acquire);
    if (state == GPIO_TASK_CYCLIC || state == GPIO_TASK_LAST_ROUND || replyCapacity < 1)
        return -2;
    node->emulated->SetParentData(request, BoardFrame::kHeaderSize + payloadLength + 1);
    uint8_t frame[McuNode::kBufferSize + 8];
    const int length = node->emulated->GetParentData(frame);
    if (length < BoardFrame::kHeaderSize)
        return -2;
    frame[0] = uint8_t(frame[0] & ~BoardFrame::kPadBit);
    if (frame[0] == BoardFrame::kErrorReply)
        return -2;
    std::copy(frame, frame + std::min(length, std::min(replyCapacity, kBufferSize)), reply);
    return BoardFrame::PayloadLength(frame);
}

int SimGPIO::SendRecvCommand(GPIO_NODE_STRUCT* node, uint8_t command, uint8_t* reply,
    int replyCapacity, int timeoutMs, int attempts)
{
    uint8_t request[8] = { 0, 0, 0, 0, command, 0, 0, 0 };
    return SendRecvData(
        node, request, 1, BoardFrame::kRequest, reply, replyCapacity, timeoutMs, attempts);
}

bool SimGPIO::SetDeviceState(GPIO_NODE_STRUCT* node, uint8_t command, int timeoutMs, int attempts)
{
    uint8_t reply[8] = {};
    return SendRecvCommand(node, command, reply, 5, timeoutMs, attempts) >= 0;
}

void SimGPIO::RunCyclicExchange(
    GPIO_NODE_STRUCT* node, int timeoutMs, uint8_t* request, uint8_t* reply)
{
    const PreciseSleeps precise;
    int64_t roundStart = NowMs();
    int64_t nextRound = MonotonicNs();
    int64_t lastGood = roundStart;
    for (GPIO_EP_QOS_STRUCT* entry : node->qos)
        entry->last_result = -1;
    RoundFaults faults;
    for (;;) {
        const int32_t state = node->task_state.load(std::memory_order_acquire);
        const bool lastRound = state == GPIO_TASK_LAST_ROUND || state == GPIO_TASK_END;
        // On a bus every slave is asked in turn; the round counts as answered when one was.
        int result = -1;
        for (GPIO_NODE_STRUCT* peer : ExchangeNodes(node)) {
            const int answer
                = DataSendRecvThreadHelper(peer, lastRound, request, reply, timeoutMs, faults);
            if (answer >= 0)
                result = answer;
        }
        UpdateQoS(node, result, lastGood);
        PaceRound(roundStart, nextRound);
        if (!m_freeRunning)
            node->data_received.store(true, std::memory_order_release);
        if (lastRound)
            break;
    }
    int32_t last = GPIO_TASK_LAST_ROUND;
    node->task_state.compare_exchange_strong(last, GPIO_TASK_IDLE, std::memory_order_acq_rel);
}

// Faults of the exchange are reported at most once a second per kind, with a count of the
// skipped ones. Always -1.
int SimGPIO::ReportRoundFault(const GPIO_NODE_STRUCT* node, int kind, RoundFaults& faults) const
{
    const int64_t now = NowMs();
    if (now - faults.lastReportMs[kind] >= 1000) {
        QString text = QStringLiteral("Board at %1: cyclic exchange failed (%2)")
                           .arg(QString::fromLatin1(node->name), QLatin1String(FaultText(kind)));
        if (faults.skipped[kind] > 0)
            text += QStringLiteral(", %1 more since the last report").arg(faults.skipped[kind]);
        DisplayMsg(text, 2, true);
        faults.lastReportMs[kind] = now;
        faults.skipped[kind] = 0;
    } else {
        ++faults.skipped[kind];
    }
    return -1;
}

int SimGPIO::DataSendRecvThreadHelper(GPIO_NODE_STRUCT* node, bool lastRound, uint8_t* request,
    uint8_t* reply, int timeoutMs, RoundFaults& faults)
{
    const auto fail = [&](int kind) { return ReportRoundFault(node, kind, faults); };
    // A frame came but its data is not taken: the board is there, so the round counts as
    // answered for quality of service; the fault is reported.
    const auto unusable = [&](int kind, int result) {
        fail(kind);
        return result;
    };
    const BoardNumberFormat format = NumberFormat();
    const int size = BoardCyclic::PrepareNode(
        *node, request + 5, kBufferSize - 1 - BoardFrame::kHeaderSize - 1, lastRound, format);
    if (size < 0)
        return fail(RoundFaults::RequestTooLong);
    request[4] = BoardFrame::kCmdWriteOrCyclic;
    int payload = size + 1;
    BoardFrame::Seal(request, BoardFrame::kRequest, payload);
    SimGpioNode* board = node->emulated;
    if (board) {
        // The emulated board takes the request; its device gets only the raw output values.
        board->SetParentData(request, BoardFrame::kHeaderSize + payload + 1);
        payload = board->GetDeviceOutData(request);
        BoardFrame::Seal(request, BoardFrame::kRequest, payload);
    }
    bool usable = false;
    int length = ExchangeRound(node, request, payload, reply, timeoutMs, faults, usable);
    if (length < 0 || !usable)
        return length;
    if (board) {
        // The device answers with the raw input values; the board's reply is the round's.
        if (length != board->DeviceInBytes())
            return unusable(RoundFaults::DeviceMismatch, length);
        board->SetDeviceInData(reply, length);
        if (board->GetParentData(reply) < BoardFrame::kHeaderSize)
            return fail(RoundFaults::NoReply);
        length = BoardFrame::PayloadLength(reply);
    }
    if (BoardCyclic::ProcessNode(*node, reply + BoardFrame::kHeaderSize, length, format) < 0)
        return unusable(RoundFaults::ShortReply, length);
    return length;
}

// Sends the sealed cyclic frame and takes the reply frame. The result is -1 when no frame came;
// otherwise its payload length (the received length for an error reply), with `usable` false
// when the reply is an error reply or its checksum does not match.
int SimGPIO::ExchangeRound(GPIO_NODE_STRUCT* node, uint8_t* request, int payload, uint8_t* reply,
    int timeoutMs, RoundFaults& faults, bool& usable)
{
    usable = false;
    FlushInput(node);
    if (Send(node, request, BoardFrame::kHeaderSize + payload) < BoardFrame::kHeaderSize + payload)
        return ReportRoundFault(node, RoundFaults::SendFailed, faults);
    const int received = Receive(node, reply, kBufferSize, timeoutMs);
    if (received < BoardFrame::kHeaderSize)
        return ReportRoundFault(node, RoundFaults::NoReply, faults);
    if (reply[0] == BoardFrame::kErrorReply) {
        ReportRoundFault(node, RoundFaults::ErrorReply, faults);
        return received;
    }
    if (!BoardFrame::ChecksumMatches(reply, received)) {
        ReportRoundFault(node, RoundFaults::Checksum, faults);
        return std::max(BoardFrame::PayloadLength(reply), 0);
    }
    usable = true;
    return BoardFrame::PayloadLength(reply);
}

void SimGPIO::UpdateQoS(GPIO_NODE_STRUCT* node, int result, int64_t& lastGoodMs) const
{
    if (node->qos.empty())
        return;
    const int64_t now = NowMs();
    if (result >= 0) {
        for (GPIO_EP_QOS_STRUCT* entry : node->qos) {
            if (entry->last_result != result) {
                if (entry->status)
                    StoreStatus(entry->status, 1);
                entry->last_result = result;
            }
        }
        lastGoodMs = now;
        return;
    }
    for (GPIO_EP_QOS_STRUCT* entry : node->qos) {
        if (entry->last_result != -1 && entry->timeout_ms < now - lastGoodMs) {
            if (entry->status)
                StoreStatus(entry->status, -1);
            entry->last_result = -1;
        }
    }
}

// Each round starts one period after the one before: the task sleeps until that instant on the
// monotonic clock (to the microsecond, not to the next whole millisecond), so the rate is the
// period's whatever a round takes. A round that ran past the next start begins the schedule
// anew from now instead of hurrying to catch up.
void SimGPIO::PaceRound(int64_t& roundStartMs, int64_t& nextRoundNs) const
{
    if (m_cyclePeriodMs >= 1) {
        const int64_t periodNs = int64_t(m_cyclePeriodMs) * 1000000;
        nextRoundNs += periodNs;
        if (nextRoundNs < MonotonicNs())
            nextRoundNs = MonotonicNs();
        SleepUntilNs(nextRoundNs);
    }
    roundStartMs = NowMs();
}

void SimGPIO::StartDataSendRecv()
{
    try {
        if (m_fromNodeFile)
            return;
        SetEndPointConfig(nullptr);
        for (GPIO_NODE_STRUCT* node : m_portNodes) {
            for (GPIO_NODE_STRUCT* peer : ExchangeNodes(node))
                SetDeviceState(peer, BoardFrame::kCmdDataMode, m_timeoutMs, m_attempts);
            node->data_received.store(m_freeRunning, std::memory_order_release);
            int32_t idle = GPIO_TASK_IDLE;
            node->task_state.compare_exchange_strong(idle, GPIO_TASK_CYCLIC);
        }
        m_deviceMode = 2;
    } catch (...) {
    }
}

void SimGPIO::StopDataSendRecv()
{
    try {
        for (GPIO_NODE_STRUCT* node : m_portNodes) {
            int32_t cyclic = GPIO_TASK_CYCLIC;
            if (!node->task_state.compare_exchange_strong(cyclic, GPIO_TASK_LAST_ROUND))
                continue;
            const int bound = 2 * m_timeoutMs + m_cyclePeriodMs + kHandOverSlackMs;
            if (!WaitWhileState(node, GPIO_TASK_LAST_ROUND, bound))
                DisplayMsg(QStringLiteral("Board at %1 did not finish its last round.")
                               .arg(QString::fromLatin1(node->name)),
                    2);
            for (GPIO_NODE_STRUCT* peer : ExchangeNodes(node))
                SetDeviceState(peer, BoardFrame::kCmdIdle, m_timeoutMs, m_attempts);
        }
        if (m_deviceMode == 2) {
            m_deviceMode = 0;
            GetEndPointConfig(nullptr);
        }
    } catch (...) {
    }
}

bool SimGPIO::IsNodeSendRecvRunning(const GPIO_NODE_STRUCT* node) const
{
    return node && node->task_state.load(std::memory_order_acquire) == GPIO_TASK_CYCLIC;
}

bool SimGPIO::IsNodeDataRecvd(const GPIO_NODE_STRUCT* node) const
{
    if (!node)
        return true;
    return node->task_state.load(std::memory_order_acquire) != GPIO_TASK_CYCLIC
        || node->data_received.load(std::memory_order_acquire);
}

void SimGPIO::SetResetNodeDataRecvd(GPIO_NODE_STRUCT* node, bool value)
{
    if (node && !m_freeRunning)
        node->data_received.store(value, std::memory_order_release);
}

bool SimGPIO::IsBusSlave(const GPIO_NODE_STRUCT* node)
{
    const GPIO_NODE_STRUCT* portNode = node ? node->parent : nullptr;
    return portNode && portNode->parent && !portNode->parent->parent
        && node->transport_kind == GPIO_PORT_RS485 && portNode->transport_kind == GPIO_PORT_RS485;
}

std::vector<GPIO_NODE_STRUCT*> SimGPIO::ExchangeNodes(GPIO_NODE_STRUCT* portNode)
{
    if (portNode->transport_kind != GPIO_PORT_RS485)
        return { portNode };
    std::vector<GPIO_NODE_STRUCT*> slaves;
    for (size_t i = 0; i < portNode->children.size(); ++i) {
        if (!portNode->child_is_endpoint[i])
            slaves.push_back(static_cast<GPIO_NODE_STRUCT*>(portNode->children[i]));
    }
    return slaves;
}

GPIO_NODE_STRUCT* SimGPIO::TaskNodeOf(GPIO_NODE_STRUCT* node)
{
    return IsBusSlave(node) ? node->parent : node;
}
