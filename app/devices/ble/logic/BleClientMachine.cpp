/*
 * Runs the client side of the helper exchange as a step function: a call resets, starts or watches
 * the helper, creates the link, sends, or polls for a reply. m_state says what to send next and
 * m_waiting says whether a reply is still due, so sending and receiving alternate. The type of a
 * reply picks the next state through NextState, which lets the helper steer the exchange. Timeouts
 * and helper failures only raise the reset flag; the next call carries the reset out.
 */
#include "app/devices/ble/logic/BleClientMachine.h"

#include "app/devices/ble/logic/BleClientHost.h"
#include "app/devices/ble/logic/BleLinkMessages.h"

#include <algorithm>
#include <cstring>

using namespace BleLinkMessages;

BleClientMachine::BleClientMachine(BleClientHost& host, QByteArray configuration, bool localServer)
    : m_host(host)
    , m_configuration(std::move(configuration))
    , m_localServer(localServer)
{
}

void BleClientMachine::Process(const unsigned char* in, int inLength, unsigned char* out1,
    int out1Length, unsigned char* out2, int out2Length, int command)
{
    if (TakeResetRequest(command)) {
        Reset();
        return;
    }
    // This comes before the link check because starting a helper drops the link, which a later
    // step then creates anew.
    if (m_localServer && !ServeHelper())
        return;
    // Creating the link uses up the step, so the first message goes out on the next call at the
    // earliest.
    if (!m_host.LinkExists()) {
        m_host.CreateLink();
        m_waiting = false;
        m_host.Report(1, "SimBleClient: Server communication initialized.");
        return;
    }
    if (!m_waiting)
        SendByState(in, inLength, command);
    else
        Receive(out1, out1Length, out2, out2Length, command);
}

bool BleClientMachine::TakeResetRequest(int command)
{
    // The exchange comes first so that a pending request is consumed even when the command asks
    // for a reset too; otherwise the next call would reset a second time.
    const bool requested = m_resetRequest.exchange(false, std::memory_order_acq_rel);
    return requested || command == -1 || command == -2;
}

// The link is kept, but what it received or was still to send belongs to the exchange that ends.
void BleClientMachine::Reset()
{
    if (m_host.HelperExists())
        m_host.DeleteHelper();
    // A remote server's client leaves kStateNew only here, and nothing is sent before that. With a
    // local server, ServeHelper sets this state when it starts the next helper.
    if (!m_localServer)
        m_state = kStateStarting;
    m_waiting = false;
    m_lastSendMs = -1;
    if (m_host.LinkExists())
        m_host.FlushLink();
}

// A local server: starts the helper when there is none (once the one before has ended, and after
// the back-off of earlier failures) and watches it. True when the step may go on.
bool BleClientMachine::ServeHelper()
{
    if (!m_host.HelperExists()) {
        if (m_host.HelperEnding())
            return false;
        // The pause counts from the last noted failure; until it is over the calls return without
        // doing anything.
        if (m_helperFailures > 0 && m_host.NowMs() - m_helperFailedAt < BackoffMs())
            return false;
        // A missing program is reported only on a start without earlier failures, so the repeated
        // attempts stay quiet.
        m_host.StartHelper(m_helperFailures == 0);
        // A new helper starts its side of the link afresh; so does the client.
        if (m_host.LinkExists())
            m_host.DropLink();
        m_state = kStateStarting;
        return false;
    }
    const int state = m_host.HelperState();
    if (state != 0 && state != 1) {
        NoteHelperFailure();
        // The next call takes this request before it gets back to ServeHelper and deletes the
        // ended helper there, so one ended helper is counted as one failure.
        RequestReset();
        return false;
    }
    return true;
}

// Called only while no reply is due. Each case that sends falls through to AfterSend, which turns
// the following calls into receive steps.
void BleClientMachine::SendByState(const unsigned char* in, int inLength, int command)
{
    switch (m_state) {
    case kStateReady: {
        if (command != 1)
            return;
        // A null input or a negative length becomes 0, and an empty data message is still sent.
        const int64_t length = in ? std::max(inLength, 0) : 0;
        SendBytes(kData, in, length);
        m_state = kStateDataSent;
        break;
    }
    case kStateConfiguring:
        SendBytes(kConfigure, m_configuration.constData(), m_configuration.size());
        break;
    case kStateRecovering:
        SendShort(kRecover);
        break;
    case kStateStarting:
        SendShort(kStart);
        break;
    default: // new, reply taken, data sent: nothing goes out
        return;
    }
    AfterSend();
}

void BleClientMachine::SendShort(uint8_t type)
{
    static const uint8_t kZeros[kShortPayload] = {};
    SendBytes(type, kZeros, kShortPayload);
}

void BleClientMachine::SendBytes(uint8_t type, const void* bytes, int64_t length)
{
    uint8_t* buffer = m_host.SendBuffer(length);
    if (!buffer)
        return;
    // The check keeps memcpy away from a null source, which an empty data message may have.
    if (length > 0)
        std::memcpy(buffer, bytes, size_t(length));
    m_host.Send(type, length);
}

// Starts the wait for the reply with a full set of retries. TakeReply's request for the helper's
// texts bypasses this and sets only the send time.
void BleClientMachine::AfterSend()
{
    m_waiting = true;
    m_lastSendMs = m_host.NowMs();
    m_retriesLeft = kRetries;
}

void BleClientMachine::Receive(
    unsigned char* out1, int out1Length, unsigned char* out2, int out2Length, int command)
{
    uint8_t type = 0;
    const uint8_t* payload = nullptr;
    // The payload stays valid only until the next Receive, so TakeReply copies or reports it
    // within this same step.
    const int64_t length = m_host.Receive(type, payload);
    if (length > 0 && payload)
        TakeReply(type, payload, length, out1, out1Length, out2, out2Length, command);
    else
        CheckTimeout();
}

void BleClientMachine::TakeReply(uint8_t type, const uint8_t* payload, int64_t length,
    unsigned char* out1, int out1Length, unsigned char* out2, int out2Length, int command)
{
    // The helper answers: it works.
    m_helperFailures = 0;
    // Arms the failure report again, so a helper that worked and then fails is reported once more.
    m_failureReported = false;
    if (type == kLog)
        ReportTexts(payload, length);
    // A data reply that arrives with another command, or whose size does not match, is not copied,
    // but it is used up and the state still moves on. With out1Length 8 and out2Length 4 only a
    // payload of 12 bytes is copied: 8 to out1, then 4 to out2.
    if (type == kData && command == 0 && DataReplyFits(length, out1Length, out2Length)
        && (out1 || out1Length == 0) && (out2 || out2Length == 0)) {
        if (out1Length > 0)
            std::memcpy(out1, payload, size_t(out1Length));
        if (out2Length > 0)
            std::memcpy(out2, payload + out1Length, size_t(out2Length));
    }
    const int32_t next = NextState(type);
    m_state = next;
    // Data is followed by a round for texts: m_waiting stays true, so the next calls receive the
    // kLog reply, and that one leads to kStateReady.
    if (next == kStateReplyTaken) {
        SendShort(kLog); // ask for the helper's texts; the retries are not renewed
        m_lastSendMs = m_host.NowMs();
        return;
    }
    m_waiting = false;
    m_lastSendMs = -1;
    m_retriesLeft = kRetries;
}

void BleClientMachine::ReportTexts(const uint8_t* payload, int64_t length)
{
    const int count = ForEachHelperText(
        payload, length, [this](const HelperText& text) { m_host.Report(text.level, text.text); });
    // The count includes the texts beyond the limit: with 40 texts, 32 are shown and 8 are
    // reported as left out.
    if (count > kMaxTextsPerReply)
        m_host.Report(1,
            QString("SimBleClient: %1 more texts of the BLE helper were not shown.")
                .arg(count - kMaxTextsPerReply));
}

void BleClientMachine::CheckTimeout()
{
    if (m_lastSendMs < 0)
        return;
    const int64_t now = m_host.NowMs();
    // Exactly kReplyTimeoutMs still counts as in time.
    if (now - m_lastSendMs <= kReplyTimeoutMs)
        return;
    // With kRetries at 3 the first two silent periods leave 2 and 1 and resend; the third reaches
    // 0 and gives up, after a little over 15 s in all.
    if (--m_retriesLeft > 0) {
        m_host.Resend();
        m_lastSendMs = now;
        return;
    }
    m_waiting = false;
    m_lastSendMs = -1;
    RequestReset();
    m_host.Report(3, "SimBleClient: Server communication response timeout. Restarting BLE client.");
    // A silent local helper counts as failed even if its process still runs, so its replacement
    // also waits for the back-off.
    if (m_localServer)
        NoteHelperFailure();
}

void BleClientMachine::NoteHelperFailure()
{
    ++m_helperFailures;
    m_helperFailedAt = m_host.NowMs();
    if (m_failureReported)
        return;
    m_failureReported = true;
    m_host.Report(2,
        "SimBleClient: The BLE helper qorv_ble stopped or did not start; it is started again "
        "after a pause that grows up to 30 s while it keeps failing.");
}

int64_t BleClientMachine::BackoffMs() const
{
    // Failures 1 to 5 give 1, 2, 4, 8 and 16 s; from the sixth on the shift stays at 5, and its 32
    // s are cut to 30 s. Limiting the shift keeps a long row of failures from overflowing it.
    const int doublings = std::min(m_helperFailures - 1, 5);
    return std::min(kFirstBackoffMs << std::max(doublings, 0), kMaxBackoffMs);
}
