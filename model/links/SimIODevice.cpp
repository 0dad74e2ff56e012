#include "model/links/SimIODevice.h"

#include "model/blocks/CopyByteArray.h"
#include "model/runtime/SimCallbacks.h"

#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

constexpr int kExchangeTimeoutMs = 2000;
constexpr int kUnchangedCycleLimit = 5000;
// A link that is not connected pauses between its cycles and reopens at most this often, so a
// missing device costs neither a core nor thousands of reopens per second.
constexpr auto kNotConnectedPause = std::chrono::milliseconds(1);
constexpr int64_t kMinReopenIntervalMs = 100;
constexpr auto kIdlePause = std::chrono::microseconds(200);
// Results of the link thread's own frame receive, beside the counts of ReceiveAll.
constexpr int kYieldedToSend = -2;
constexpr int kFrameTooLong = -3;
// Nothing arrived for the time-out while no reader waits: a quiet link is not a failure.
constexpr int kQuietLink = -4;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsFrameStart(uint8_t code)
{
    return code == 't' || code == 'u' || code == 'v';
}

// Polls without delay for a short while, then sleeps in small steps: quick hand-overs keep
// their latency while an idle wait does not burn a core.
class IdleBackoff
{
public:
    void Pause()
    {
        if (++m_rounds < 64)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(kIdlePause);
    }
    void Reset() { m_rounds = 0; }

private:
    int m_rounds = 0;
};

} // namespace

SimIODevice::SimIODevice() = default;

SimIODevice::~SimIODevice()
{
    StopThread();
}

void SimIODevice::Report(const char* text, int level) const
{
    if (SimDisplayMsgFunc display = Sim_DisplayMsg)
        display(text, level, 0, 0);
}

void SimIODevice::ApplySettings(int lengthWidth, bool checksum, int deviceParameter,
    bool sendEmptyFrames, bool blockingRead, bool confirm)
{
    if (lengthWidth < 0 || lengthWidth > 4) {
        Report("iodevice: length width outside 0 to 4, limited to that range", 2);
        lengthWidth = lengthWidth < 0 ? 0 : 4;
    }
    m_lengthWidth = static_cast<size_t>(lengthWidth);
    m_checksum = checksum ? 1 : 0;
    m_deviceParameter = deviceParameter;
    m_sendEmpty = sendEmptyFrames ? 1 : 0;
    m_blockingRead = blockingRead ? 1 : 0;
    m_confirm = confirm ? 1 : 0;
    m_headerSize = lengthWidth + 2;
    m_confirmationBuffer.assign(static_cast<size_t>(lengthWidth + 3), 0);
    m_syncMode.store(0);
    m_receiveRequest.store(1);
    m_deviceState.store(0);
    m_previousDeviceState = 2;
    m_outgoingCode = 't';
    m_sendFrameLength = 0;
    m_receivedFrameLength.store(0);
    m_sendState.store(0);
    m_confirmationPending = 0;
    m_receiveReady.store(0);
}

void SimIODevice::Initialize(int lengthWidth, bool checksum, int deviceParameter,
    bool sendEmptyFrames, bool blockingRead, bool confirm)
{
    if (m_thread.joinable())
        return; // once per object: the running link thread keeps its settings
    ApplySettings(lengthWidth, checksum, deviceParameter, sendEmptyFrames, blockingRead, confirm);
    try {
        m_thread = std::thread(&SimIODevice::Run, this);
    } catch (const std::system_error&) {
        Report("iodevice: cannot start the link thread", 3);
    }
}

void SimIODevice::EnableSend(int payloadCapacity)
{
    const int size = (payloadCapacity < 0 ? 0 : payloadCapacity) + m_headerSize;
    m_sendBuffer.assign(static_cast<size_t>(size), 0);
    m_sendBufferSize.store(size, std::memory_order_release);
}

void SimIODevice::EnableReceive(int payloadCapacity)
{
    const int size = (payloadCapacity < 0 ? 0 : payloadCapacity) + m_headerSize;
    m_receiveBuffer.assign(static_cast<size_t>(size), 0);
    m_receiveBufferSize.store(size, std::memory_order_release);
}

void SimIODevice::EnableSyncMode(bool on)
{
    m_syncMode.store(on ? 1 : 0, std::memory_order_release);
    m_receiveRequest.store(on ? 0 : 1, std::memory_order_release);
}

uint8_t SimIODevice::CalculateCheckSum(const uint8_t* data, int n) const
{
    if (!m_checksum || n < 1)
        return 0;
    uint8_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}

int SimIODevice::WriteData(const uint8_t* data, int n)
{
    if (n < 0 || m_sendBufferSize < 1)
        return -1;
    if (n == 0 && !m_sendEmpty)
        return 0;
    // A count that does not fit the length field would be announced wrongly to the peer.
    if (m_lengthWidth >= 1 && m_lengthWidth < 4 && (uint64_t(n) >> (8 * m_lengthWidth)) != 0)
        return -1;
    IdleBackoff backoff;
    for (;;) {
        if (DeviceState() != 2)
            return -1;
        if (m_sendState.load(std::memory_order_acquire) == 0)
            break;
        if (ExitRequested())
            return -1;
        backoff.Pause();
    }
    if (m_headerSize + n > m_sendBufferSize) {
        m_sendFrameLength = -1;
        return -1;
    }
    uint8_t* frame = m_sendBuffer.data();
    if (n > 0)
        std::memcpy(frame + m_headerSize, data, static_cast<size_t>(n));
    const uint32_t count = static_cast<uint32_t>(n);
    CopyByteArray(frame + 1, reinterpret_cast<const uint8_t*>(&count), m_lengthWidth, 0, 0, 0);
    frame[m_headerSize - 1] = CalculateCheckSum(frame + m_headerSize, n);
    m_sendFrameLength = n + m_headerSize;
    m_sendState.store(1, std::memory_order_release);
    return n + m_headerSize;
}

int SimIODevice::ReadData(uint8_t* destination, int capacity)
{
    if (m_receiveBufferSize <= 0)
        return -1;
    auto tooLong = [&] {
        return m_receiveReady.load(std::memory_order_acquire) == 1
            && m_receivedFrameLength.load(std::memory_order_relaxed) - m_headerSize > capacity;
    };
    if (tooLong()) {
        m_receiveReady.store(0, std::memory_order_release);
        return -1;
    }
    if (DeviceState() != 2)
        return -1;
    m_receiveRequest.store(1, std::memory_order_release);
    if (m_receiveReady.load(std::memory_order_acquire) != 1) {
        if (ExitRequested() || DeviceState() != 2)
            return -1;
        if (!m_blockingRead)
            return 0;
        if (!WaitForReceivedFrame())
            return -1;
    }
    // Checked again: the frame that arrived while a blocking read waited may not fit either.
    if (tooLong()) {
        m_receiveReady.store(0, std::memory_order_release);
        return -1;
    }
    const int k = m_receivedFrameLength.load(std::memory_order_relaxed) - m_headerSize;
    if (k >= 1)
        std::memcpy(destination, m_receiveBuffer.data() + m_headerSize, static_cast<size_t>(k));
    m_receiveReady.store(0, std::memory_order_release);
    return k;
}

bool SimIODevice::WaitForReceivedFrame()
{
    // The link thread times the wait of a blocking read out from here on.
    m_readerWaitingSinceMs.store(NowMs(), std::memory_order_release);
    IdleBackoff backoff;
    bool ready = false;
    for (;;) {
        if (m_receiveReady.load(std::memory_order_acquire) == 1) {
            ready = true;
            break;
        }
        if (ExitRequested())
            break;
        if (DeviceState() != 2) {
            // A failed receive raises the marker before the device state: take it.
            ready = m_receiveReady.load(std::memory_order_acquire) == 1;
            break;
        }
        backoff.Pause();
    }
    m_readerWaitingSinceMs.store(-1, std::memory_order_release);
    return ready;
}

int SimIODevice::SendAll(const uint8_t* data, int n)
{
    if (n < 1)
        return n;
    int sendSize = 0, secondSize = 0;
    GetChunkSizes(&sendSize, &secondSize);
    int sent = 0;
    while (sent < n) {
        const int remaining = n - sent;
        const int piece = (sendSize > 0 && remaining > sendSize) ? sendSize : remaining;
        const int r = SendBytes(data + sent, piece);
        if (r < 0)
            return -1;
        sent += (r > piece ? piece : r);
    }
    return n;
}

int SimIODevice::PullBytes(uint8_t* buffer, int capacity)
{
    if (m_surplusCount == 0)
        return ReceiveBytes(buffer, capacity);
    const int n = m_surplusCount < capacity ? m_surplusCount : capacity;
    std::memcpy(buffer, m_surplus.data(), static_cast<size_t>(n));
    std::memmove(m_surplus.data(), m_surplus.data() + n, static_cast<size_t>(m_surplusCount - n));
    m_surplusCount -= n;
    return n;
}

void SimIODevice::KeepSurplus(const uint8_t* bytes, int count)
{
    // The bytes came from the front of what is kept, so they go back in front of the rest.
    if (m_surplus.size() < static_cast<size_t>(m_surplusCount + count))
        m_surplus.resize(static_cast<size_t>(m_surplusCount + count));
    std::memmove(m_surplus.data() + count, m_surplus.data(), static_cast<size_t>(m_surplusCount));
    std::memcpy(m_surplus.data(), bytes, static_cast<size_t>(count));
    m_surplusCount += count;
}

int SimIODevice::ReceiveAll(uint8_t* buffer, int capacity, int idleTimeoutMs)
{
    const int r = ReceiveFrame(buffer, capacity, idleTimeoutMs, false);
    return r == kFrameTooLong ? capacity : r;
}

int SimIODevice::ReceiveFrame(uint8_t* buffer, int capacity, int idleTimeoutMs, bool linkStep)
{
    if (capacity < 1)
        return 0;
    int64_t expected = capacity;
    int count = 0;
    bool headerDone = false;
    int64_t mark = NowMs();
    IdleBackoff backoff;
    while (count < capacity) {
        const int r = PullBytes(buffer + count, capacity - count);
        if (r < 0)
            return -1;
        if (r > 0) {
            mark = NowMs();
            backoff.Reset();
            count += (r > capacity - count ? capacity - count : r);
            if (!headerDone) {
                if (!IsFrameStart(buffer[0])) {
                    count = 0;
                    continue;
                }
                if (count >= m_headerSize) {
                    headerDone = true;
                    if (m_lengthWidth > 0)
                        expected = int64_t(LengthField(buffer)) + m_headerSize;
                    // The link thread refuses a frame that its buffer cannot hold whole, rather
                    // than handing on a cut one.
                    if (linkStep && expected > capacity)
                        return kFrameTooLong;
                }
            }
            if (count >= expected) {
                if (count > expected)
                    KeepSurplus(buffer + expected, count - static_cast<int>(expected));
                return static_cast<int>(expected);
            }
            continue;
        }
        if (idleTimeoutMs >= 0 && count == 0 && linkStep) {
            if (const int quiet = QuietReceiveResult(mark, idleTimeoutMs); quiet != 1)
                return quiet;
        } else if (idleTimeoutMs >= 0 && NowMs() - mark > idleTimeoutMs) {
            return count == 0 ? 0 : -1;
        }
        if (ExitRequested())
            return -1;
        // A quiet link lets a queued frame go out instead of holding it for the whole time-out.
        if (linkStep && count == 0 && m_sendState.load(std::memory_order_acquire) == 1)
            return kYieldedToSend;
        backoff.Pause();
    }
    return capacity;
}

int SimIODevice::QuietReceiveResult(int64_t mark, int idleTimeoutMs) const
{
    const int64_t now = NowMs();
    if (m_syncMode.load(std::memory_order_acquire) != 0)
        return now - mark > idleTimeoutMs ? 0 : 1; // a requested receive fails on silence
    const int64_t readerSince = m_readerWaitingSinceMs.load(std::memory_order_acquire);
    if (readerSince < 0)
        return now - mark > idleTimeoutMs ? kQuietLink : 1;
    // A blocking read waits for this frame: it gets the time-out counted from its own start.
    const int64_t since = readerSince > mark ? readerSince : mark;
    return now - since > idleTimeoutMs ? 0 : 1;
}

void SimIODevice::ExitThread()
{
    if (m_exit.load(std::memory_order_acquire) != 0)
        return;
    m_exit.store(1, std::memory_order_release);
    for (int i = 0; i < 2001; ++i)
        if (m_exit.load(std::memory_order_acquire) == 0)
            break;
    m_exit.store(1, std::memory_order_release);
}

void SimIODevice::StopThread()
{
    if (!m_thread.joinable())
        return;
    m_exit.store(1, std::memory_order_release);
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach(); // a transport call that ends its own link: the thread ends itself
        return;
    }
    m_thread.join();
}

void SimIODevice::Run()
{
    while (RunCycle()) { }
}

bool SimIODevice::RunCycle()
{
    if (ExitRequested()) {
        CloseDevice();
        m_exit.store(0, std::memory_order_release);
        return false;
    }
    if (DeviceState() != 2)
        NotConnectedCycle();
    else
        ConnectedCycle();
    return true;
}

void SimIODevice::NotConnectedCycle()
{
    const int state = DeviceState();
    if (state == m_previousDeviceState && m_unchangedCycles < kUnchangedCycleLimit) {
        ++m_unchangedCycles;
    } else {
        const int64_t now = NowMs();
        if (m_lastReopenMs >= 0 && now - m_lastReopenMs < kMinReopenIntervalMs) {
            // The reopen is due and waits for the interval; nothing changes until then.
            std::this_thread::sleep_for(kNotConnectedPause);
            return;
        }
        CloseDevice();
        OpenDevice();
        m_lastReopenMs = now;
        m_unchangedCycles = 0;
    }
    m_previousDeviceState = state;
    SetDeviceState(GetDeviceState());
    std::this_thread::sleep_for(kNotConnectedPause);
}

void SimIODevice::ConnectedCycle()
{
    m_unchangedCycles = 0;
    const bool busy = m_sendState.load(std::memory_order_acquire) != 0 || m_confirmationPending;
    if (!SendStep())
        return;
    const bool receiving = m_receiveBufferSize.load(std::memory_order_acquire) >= 1
        && m_receiveRequest.load(std::memory_order_acquire) == 1;
    if (receiving) {
        if (!WaitUntilFrameTaken())
            return;
        ReceiveStep();
    }
    ConfirmationStep();
    if (!busy && !receiving)
        std::this_thread::sleep_for(kIdlePause);
}

bool SimIODevice::WaitUntilFrameTaken()
{
    // While a received frame waits for ReadData the link neither sends nor polls: a frame sent
    // now would be answered by a verdict that arrives behind the peer's next frame.
    IdleBackoff backoff;
    while (m_receiveReady.load(std::memory_order_acquire) != 0) {
        // A failed send leaves the reader refused; the reopen comes first then.
        if (ExitRequested() || DeviceState() != 2)
            return false;
        backoff.Pause();
    }
    return true;
}

bool SimIODevice::SendStep()
{
    if (m_sendState.load(std::memory_order_acquire) == 1) {
        m_sendBuffer[0] = static_cast<uint8_t>(m_outgoingCode);
        if (m_sendFrameLength <= 0 || SendAll(m_sendBuffer.data(), m_sendFrameLength) < 0)
            SetDeviceState(1);
        // Without verdicts nothing settles the frame later: it is done once it went out.
        m_sendState.store(m_confirm ? 2 : 0, std::memory_order_release);
        m_verdictWaitSinceMs = NowMs();
        m_outgoingCode = 't';
        m_confirmationPending = 0;
        return true;
    }
    if (m_confirmationPending != 1)
        return true;
    if (m_confirm) {
        std::memset(m_confirmationBuffer.data(), 0, static_cast<size_t>(m_headerSize));
        m_confirmationBuffer[0] = static_cast<uint8_t>(m_outgoingCode);
        if (SendAll(m_confirmationBuffer.data(), m_headerSize) < 0) {
            SetDeviceState(1); // the verdict stays owed and goes out once the link is back
            return false;
        }
    }
    m_outgoingCode = 't';
    m_confirmationPending = 0;
    return true;
}

void SimIODevice::SettleFrameInFlight(int desired)
{
    // Only a frame that went out is settled; one that WriteData queued meanwhile is kept.
    int inFlight = 2;
    m_sendState.compare_exchange_strong(inFlight, desired, std::memory_order_acq_rel);
}

void SimIODevice::ApplyVerdict(uint8_t code)
{
    // 'v' asks for the last frame again, any other code settles it. A frame that waits to go
    // out (queued by WriteData, or already asked for again) is kept as it is.
    int state = m_sendState.load(std::memory_order_acquire);
    if (state != 1)
        m_sendState.compare_exchange_strong(state, code == 'v' ? 1 : 0, std::memory_order_acq_rel);
}

void SimIODevice::ReceiveStep()
{
    const bool sync = m_syncMode.load(std::memory_order_acquire) != 0;
    if (sync)
        m_receiveRequest.store(0, std::memory_order_release);
    m_receivedFrameLength.store(0, std::memory_order_relaxed);
    const int r
        = ReceiveFrame(m_receiveBuffer.data(), m_receiveBufferSize, kExchangeTimeoutMs, true);
    if (r == kYieldedToSend || r == kQuietLink) {
        if (sync)
            m_receiveRequest.store(1, std::memory_order_release);
        return;
    }
    if (r <= 0 || r == kFrameTooLong) {
        if (r == kFrameTooLong)
            Report("iodevice: received frame longer than the receive buffer", 3);
        else
            Report(
                r < 0 ? "iodevice: data recv error" : "iodevice: data recv timeout", r < 0 ? 3 : 2);
        m_surplusCount = 0; // the stream is out of step; the reopen starts it afresh
        m_verdictTaken = false;
        m_outgoingCode = 't';
        m_confirmationPending = 0;
        SettleFrameInFlight(0);
        // The marker goes up before the device state, so a waiting reader takes it.
        m_receiveReady.store(1, std::memory_order_release);
        SetDeviceState(1);
        return;
    }
    const uint8_t* frame = m_receiveBuffer.data();
    // The confirmation step may have taken this frame's verdict already.
    const bool verdictDue = !std::exchange(m_verdictTaken, false);
    if (m_confirm && r == m_headerSize && (frame[0] == 'u' || frame[0] == 'v')) {
        // A header-only frame carrying a verdict is the peer's confirmation: it settles the
        // frame in flight and is neither handed on nor answered, so verdicts do not echo.
        ApplyVerdict(frame[0]);
        return;
    }
    const bool sumOk = !m_checksum
        || CalculateCheckSum(frame + m_headerSize, r - m_headerSize) == frame[m_headerSize - 1];
    if (!m_confirm) {
        m_outgoingCode = 't';
        m_confirmationPending = 0;
    } else {
        m_outgoingCode = sumOk ? 'u' : 'v';
        m_confirmationPending = 1;
        if (verdictDue)
            ApplyVerdict(frame[0]);
    }
    if (sumOk) {
        m_receivedFrameLength.store(r, std::memory_order_relaxed);
        m_receiveReady.store(1, std::memory_order_release);
    }
}

uint32_t SimIODevice::LengthField(const uint8_t* header) const
{
    uint32_t length = 0;
    CopyByteArray(reinterpret_cast<uint8_t*>(&length), header + 1, m_lengthWidth, 0, 0, 0);
    return length;
}

bool SimIODevice::IsDataFrameHeader(const uint8_t* header) const
{
    if (m_lengthWidth == 0)
        return false; // without a length field every header is taken as a verdict
    return LengthField(header) != 0 || header[0] == 't';
}

void SimIODevice::ConfirmationStep()
{
    if (m_sendState.load(std::memory_order_acquire) != 2)
        return;
    if (!m_confirm) {
        m_sendState.store(0, std::memory_order_release);
        return;
    }
    if (m_verdictTaken) {
        // A peer's frame whose verdict was taken waits for the receive step, and the verdict on
        // this frame comes behind it: the wait keeps its time-out.
        if (NowMs() - m_verdictWaitSinceMs > kExchangeTimeoutMs)
            VerdictFailed(false);
        else
            std::this_thread::sleep_for(kIdlePause);
        return;
    }
    const int r = ReceiveAll(m_confirmationBuffer.data(), m_headerSize, kExchangeTimeoutMs);
    if (r <= 0) {
        VerdictFailed(r < 0);
        return;
    }
    if (IsDataFrameHeader(m_confirmationBuffer.data())) {
        VerdictFromDataFrame();
        return;
    }
    m_sendState.store(m_confirmationBuffer[0] == 'v' ? 1 : 0, std::memory_order_release);
}

void SimIODevice::VerdictFailed(bool transportFailed)
{
    Report(transportFailed ? "iodevice: send confirmation recvd failed"
                           : "iodevice: send confirmation recv timeout",
        transportFailed ? 3 : 2);
    m_sendState.store(1, std::memory_order_release); // goes out again once the link is back
    SetDeviceState(1);
}

void SimIODevice::VerdictFromDataFrame()
{
    // The peer's data frame carries the verdict in its code byte. The verdict is taken and the
    // frame is left whole for the receive step, which then does not apply it a second time.
    const uint8_t* header = m_confirmationBuffer.data();
    if (m_receiveBufferSize.load(std::memory_order_acquire) >= 1) {
        KeepSurplus(header, m_headerSize);
        m_verdictTaken = true;
    } else if (!DiscardPayload(header)) {
        VerdictFailed(true); // a link that does not receive drops the peer's frames
        return;
    }
    m_sendState.store(header[0] == 'v' ? 1 : 0, std::memory_order_release);
}

bool SimIODevice::DiscardPayload(const uint8_t* header)
{
    uint8_t scratch[64];
    int64_t left = LengthField(header);
    int64_t mark = NowMs();
    IdleBackoff backoff;
    while (left > 0) {
        const int r
            = PullBytes(scratch, left < int64_t(sizeof scratch) ? int(left) : int(sizeof scratch));
        if (r < 0 || ExitRequested())
            return false;
        if (r > 0) {
            left -= r;
            mark = NowMs();
            backoff.Reset();
        } else if (NowMs() - mark > kExchangeTimeoutMs) {
            return false;
        } else {
            backoff.Pause();
        }
    }
    return true;
}

int RecvDataFromDevice(SimDeviceReadFunc read, void* context, uint8_t* buffer, int length,
    int64_t firstWait, int64_t laterWait)
{
    if (!read || !buffer || length < 1)
        return length < 1 ? 0 : -1;
    int got = 0;
    int64_t total = 0;
    int64_t counter = firstWait;
    do {
        const int r = read(context, buffer + got, length - got);
        if (r < 0)
            return -1;
        total = int64_t(got) + r;
        const int before = got;
        got = total < length ? static_cast<int>(total) : length;
        if (got > before) {
            counter = laterWait;
        } else if (counter >= 0) {
            --counter;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (got == length)
            break;
    } while (counter >= 0);
    if (total >= length)
        return length;
    buffer[total] = 0;
    return static_cast<int>(total);
}
