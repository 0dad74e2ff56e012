/*
 * Takes one frame at a time through receive, dispatch and send, all in the caller's one buffer.
 * Loop gathers bytes until RecvParentData reports a whole frame, DispatchFrame lets the endpoint
 * act on it and leaves a payload at m_reply + 4, and SendStep adds the header and hands the frame
 * out in pieces. A reply can start in the same step that completes its request. Since it may
 * overwrite the request, Loop takes no input until the reply is out or abandoned.
 */
#include "model/board/QorvNode.h"

#include "common/BoardEndpointCore.h"

#include <algorithm>
#include <cstring>

namespace {

// Codes for byte 0 of a frame. Bytes 1 and 2 hold the payload length, low byte first, and byte 3
// the payload's 8-bit sum. The top bit of byte 0 announces a pad byte behind the payload.
constexpr uint8_t kRequest = 0x74;
constexpr uint8_t kReply = 0x75;
constexpr uint8_t kError = 0x76;
constexpr int kLargestEndpointReply = 73;

void PutU16(uint8_t* at, int value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t((value >> 8) & 0xFF);
}

} // namespace

void QorvNode::Initialize(const char* name, GPIO_IO_GRP_STRUCT* group, uint8_t* buffer, int size)
{
    m_ep.Initialize(name, group);
    m_buffer = buffer;
    m_size = buffer && size > 0 ? size : 0;
    m_inputBytes = m_ep.InputBytes();
    m_outputBytes = m_ep.OutputBytes();
    Reset();
}

void QorvNode::Reset()
{
    m_command = 0;
    m_replyLength = 0;
    m_replySent = 0;
    m_frameLength = 0;
    RestartReassembly();
    m_nodeMode = 0;
    m_state = Receive;
    m_reply = m_buffer;
    m_request = m_buffer;
    m_replyCode = 'v';
}

// Unlike Reset, this keeps the reassembly counters, so a partly received frame can still be
// completed.
void QorvNode::RemoteReset()
{
    m_nodeMode = 0;
    m_state = Receive;
    m_replyCode = 'v';
    m_reply = m_buffer;
}

void QorvNode::UnInitialize()
{
    m_ep.UnInitialize();
    m_command = 0;
}

void QorvNode::RestartReassembly()
{
    m_received = 0;
    m_expected = 0;
    m_headSeen = 0;
    m_pad = 0;
}

int QorvNode::RecvParentData(const uint8_t* input, int* inputCount)
{
    if (!inputCount)
        return 0;
    const int count = *inputCount;
    *inputCount = 0;
    if (count < 0) {
        RestartReassembly();
        return 0;
    }
    if (count == 0 || !input || m_size < 4)
        return 0;
    const int room = m_size - m_received;
    const int taken = std::min(count, room);
    if (taken > 0) {
        std::memcpy(m_buffer + m_received, input, size_t(taken));
        m_received += taken;
    }
    if (!m_headSeen) {
        if (m_received < 4)
            return 0;
        m_pad = (m_buffer[0] & 0x80) ? 1 : 0;
        m_buffer[0] &= 0x7F;
        if (m_buffer[0] != kRequest && m_buffer[0] != kReply && m_buffer[0] != kError) {
            RestartReassembly();
            return 0;
        }
        // A payload of 3 with the pad flag makes 3 + 4 + 1 = 8 bytes to wait for; the length
        // returned is then 7.
        m_expected = (m_buffer[1] | (m_buffer[2] << 8)) + 4 + m_pad;
        if (m_expected > m_size) {
            // More than the buffer holds: refused, and the next frame starts afresh.
            RestartReassembly();
            return -1;
        }
        m_headSeen = 1;
    }
    if (m_received < m_expected)
        return 0;
    const int length = m_expected - m_pad;
    uint8_t sum = 0;
    for (int i = 4; i < length; ++i)
        sum = uint8_t(sum + m_buffer[i]);
    const bool good = sum == m_buffer[3];
    RestartReassembly();
    return good ? length : -1;
}

// Goes out as the four bytes 76 00 00 00 (hexadecimal), as an empty payload has length and sum 0.
void QorvNode::ErrorReply()
{
    m_reply = m_buffer;
    m_replyCode = 'v';
    m_replyLength = 0;
    m_replySent = 0;
    m_replyFramed = false;
    m_state = Send;
}

// Counts from where the reply starts and allows for header and pad: 100 bytes with the reply at
// offset 0 take a payload of up to 95.
bool QorvNode::ReplyFits(int payload) const
{
    return int(m_reply - m_buffer) + 4 + payload + 1 <= m_size;
}

void QorvNode::Loop(
    const uint8_t* input, int* inputCount, uint8_t* output, int outputSize, int* outputCount)
{
    if (m_size < 4)
        return;
    if (m_state == Receive) {
        const int result = RecvParentData(input, inputCount);
        if (result < 0) {
            ErrorReply();
        } else if (result > 0) {
            m_frameLength = result;
            m_request = m_buffer;
            m_command = result > 4 ? m_buffer[4] : 0xFF;
            m_state = Dispatch;
        } else {
            return;
        }
    }
    if (m_state == Dispatch)
        DispatchFrame();
    if (m_state == Send)
        SendStep(input, inputCount, output, outputSize, outputCount);
}

// Begins with an empty 'u' reply, which is what goes out when command 4 or 5 does not apply in the
// current mode or the endpoint has nothing to return.
void QorvNode::DispatchFrame()
{
    const int payloadLength = m_frameLength - 4;
    const uint8_t* payload = m_request + 4;
    m_replyCode = 'u';
    m_replySent = 0;
    m_replyFramed = false;
    m_replyLength = 0;
    m_state = Send;
    if (payloadLength < 1) {
        ErrorReply();
        return;
    }
    switch (m_command) {
    case 3: {
        m_nodeMode = 0;
        m_reply = m_buffer;
        if (!ReplyFits(14)) {
            ErrorReply();
            return;
        }
        // The node's own 7 bytes take offsets 4 to 10, so the endpoint's part goes to 11; both
        // make up the 14.
        m_ep.ProcessParentReq(3, payload + 1, payloadLength - 1, m_buffer + 11);
        m_inputBytes = m_ep.InputBytes();
        m_outputBytes = m_ep.OutputBytes();
        uint8_t* node = m_reply + 4;
        node[0] = 1;
        PutU16(node + 1, m_inputBytes);
        PutU16(node + 3, m_outputBytes);
        PutU16(node + 5, 7);
        m_replyLength = 14;
        return;
    }
    case 4:
        if (m_nodeMode == 1 && payloadLength >= 3 && payload[1] == 0) {
            if (!ReplyFits(kLargestEndpointReply)) {
                ErrorReply();
                return;
            }
            m_replyLength = m_ep.ProcessParentReq(4, payload + 2, payloadLength - 2, m_reply + 4);
        }
        return;
    case 5:
        // Command 5 depends on the mode: in mode 1 the endpoint's reply is discarded and an empty
        // frame acknowledges, in mode 2 the reply is sent back.
        if (m_nodeMode == 1 && payloadLength >= 2 && payload[1] == 0) {
            uint8_t scratch[kLargestEndpointReply];
            m_ep.ProcessParentReq(5, payload + 2, payloadLength - 2, scratch);
        } else if (m_nodeMode == 2) {
            if (!ReplyFits(m_ep.InputBytes())) {
                ErrorReply();
                return;
            }
            m_replyLength = m_ep.ProcessParentReq(5, payload + 1, payloadLength - 1, m_reply + 4);
        }
        return;
    case 6:
        m_reply[4] = 6;
        m_replyLength = 1;
        return;
    default: {
        uint8_t scratch[kLargestEndpointReply];
        // Has to precede the clearing below, because the payload still lies in m_buffer.
        m_ep.ProcessParentReq(m_command, payload + 1, payloadLength - 1, scratch);
        m_nodeMode = BoardEndpointCore::NodeModeAfter(m_command);
        // The 6 leaves room for header, command byte and pad, so 10 output bytes put the reply at
        // offset 16; the 4 and 1 are the reply's own header and pad.
        if (m_command == 2 && m_outputBytes + 6 + 4 + 1 <= m_size) {
            // The cyclic request lands at the start, its reply behind it: they never overlap.
            std::memset(m_buffer, 0, size_t(m_size));
            m_reply = m_buffer + m_outputBytes + 6;
        } else {
            m_reply = m_buffer;
        }
        return;
    }
    }
}

void QorvNode::SendStep(
    const uint8_t* input, int* inputCount, uint8_t* output, int outputSize, int* outputCount)
{
    (void)input;
    if (!outputCount)
        return;
    // The caller still holds the last piece, so nothing is added; a negative input count drops the
    // rest of the reply.
    if (*outputCount != 0) {
        if (inputCount && *inputCount < 0) {
            m_replySent = 0;
            m_replyLength = 0;
            m_state = Receive;
        }
        return;
    }
    // Done once per reply, since m_replyLength turns here from payload length into frame length:
    // the payload 06 becomes F5 01 00 06 06 plus a pad, 6 bytes.
    if (!m_replyFramed) {
        m_replyFramed = true;
        uint8_t sum = 0;
        for (int i = 0; i < m_replyLength; ++i)
            sum = uint8_t(sum + m_reply[4 + i]);
        m_reply[0] = m_replyCode;
        PutU16(m_reply + 1, m_replyLength);
        m_reply[3] = sum;
        const bool odd = (m_replyLength & 1) != 0;
        if (odd)
            m_reply[0] |= 0x80;
        m_replyLength = 4 + m_replyLength + (odd ? 1 : 0);
    }
    if (!output || outputSize < 1)
        return;
    // A 78-byte frame with an output size of 32 leaves as 32, 32 and 14 bytes over three calls.
    const int n = std::min(outputSize, m_replyLength - m_replySent);
    std::memcpy(output, m_reply + m_replySent, size_t(n));
    *outputCount = n;
    m_replySent += n;
    if (m_replySent >= m_replyLength) {
        m_replySent = 0;
        m_replyLength = 0;
        m_state = Receive;
    }
}
