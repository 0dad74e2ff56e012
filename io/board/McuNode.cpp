#include "io/board/McuNode.h"

#include "common/BoardEndpointCore.h"

#include <algorithm>
#include <cstring>

namespace {

void PutU16(uint8_t* at, int value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t((value >> 8) & 0xFF);
}

constexpr int kLargestPayload = 73;

} // namespace

void McuNode::Initialize(const char* name, const int counts[McuEp::kGroups])
{
    m_ep.Initialize(name, counts);
    m_replyCode = 'v';
    m_nodeMode = 0;
    m_replyOffset = 0;
    m_replyLength = -1;
}

void McuNode::RemoteReset()
{
    m_nodeMode = 0;
    m_replyCode = 'v';
    m_replyOffset = 0;
    m_replyLength = -1;
}

void McuNode::SetData(const uint8_t* frame, int length)
{
    if (!frame || length < 1)
        return;
    const int taken = std::min(length, kBufferSize);
    // The request lands at the start; in data mode the reply sits behind the largest request.
    std::memcpy(m_buffer, frame, size_t(taken));
    Dispatch(taken);
}

void McuNode::Dispatch(int frameLength)
{
    const int announced = frameLength >= 4 ? (m_buffer[1] | (m_buffer[2] << 8)) : 0;
    const int payloadLength = std::min(announced, frameLength - 4);
    const uint8_t* payload = m_buffer + 4;
    m_replyCode = 'u';
    m_replyLength = 0;
    m_cyclicReplyPending = false;
    if (payloadLength < 1) {
        m_replyCode = 'v';
        return;
    }
    // Work on a copy of the request: the reply may be built over it.
    uint8_t request[kBufferSize];
    std::memcpy(request, payload, size_t(payloadLength));
    const uint8_t command = request[0];
    uint8_t* reply = m_buffer + m_replyOffset + 4;
    if (m_replyOffset + 4 + kLargestPayload + 1 > kBufferSize) {
        m_replyOffset = 0;
        reply = m_buffer + 4;
    }
    switch (command) {
    case 3:
        m_nodeMode = 0;
        m_replyOffset = 0;
        reply = m_buffer + 4;
        m_ep.ProcessParentReq(3, request + 1, payloadLength - 1, reply + 7);
        reply[0] = 1;
        PutU16(reply + 1, m_ep.InputBytes());
        PutU16(reply + 3, m_ep.OutputBytes());
        PutU16(reply + 5, 7);
        m_replyLength = 14;
        return;
    case 4:
        if (m_nodeMode == 1 && payloadLength >= 3 && request[1] == 0)
            m_replyLength = m_ep.ProcessParentReq(4, request + 2, payloadLength - 2, reply);
        return;
    case 5:
        if (m_nodeMode == 1 && payloadLength >= 2 && request[1] == 0) {
            uint8_t scratch[kLargestPayload];
            m_ep.ProcessParentReq(5, request + 2, payloadLength - 2, scratch);
        } else if (m_nodeMode == 2 && m_replyOffset + 4 + m_ep.InputBytes() + 1 <= kBufferSize) {
            m_replyLength = m_ep.ProcessParentReq(5, request + 1, payloadLength - 1, reply);
            m_cyclicReplyPending = true;
        }
        return;
    case 6:
        reply[0] = 6;
        m_replyLength = 1;
        return;
    default: {
        uint8_t scratch[kLargestPayload];
        m_ep.ProcessParentReq(command, request + 1, payloadLength - 1, scratch);
        m_nodeMode = BoardEndpointCore::NodeModeAfter(command);
        if (command == 2) {
            std::memset(m_buffer, 0, sizeof m_buffer);
            m_replyOffset = std::min(m_ep.OutputBytes() + 6, kBufferSize - 4 - kLargestPayload - 1);
        } else {
            m_replyOffset = 0;
        }
        return;
    }
    }
}

int McuNode::GetData(uint8_t* destination)
{
    if (!destination || m_replyLength < 0)
        return 0;
    uint8_t* frame = m_buffer + m_replyOffset;
    const bool odd = (m_replyLength & 1) != 0;
    frame[0] = uint8_t(m_replyCode | (odd ? 0x80 : 0));
    PutU16(frame + 1, m_replyLength);
    frame[3] = 0;
    const int length = 4 + m_replyLength;
    std::memcpy(destination, frame, size_t(length + (odd ? 1 : 0)));
    m_replyLength = -1;
    m_cyclicReplyPending = false;
    return length;
}

void McuNode::RefreshCyclicReply()
{
    if (m_cyclicReplyPending && m_replyLength > 0)
        m_ep.WriteInputs(m_buffer + m_replyOffset + 4 + 1);
}
