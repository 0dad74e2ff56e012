/*
 * Exchanges checksummed frames of fixed size through callbacks. Initialize allocates the frames,
 * SendData writes the header before a payload already placed in the send frame, and RecvData polls
 * the waiting count and sets m_received once a full frame passes its check. While that flag is set
 * RecvData reads nothing more, so it must be cleared before the next frame can come in.
 */
#include "model/links/QorvUdioComm.h"

#include "model/runtime/SimCallbacks.h"

#include <cstdio>
#include <new>

namespace {

uint8_t PayloadSum(const uint8_t* payload, uint32_t n)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum = static_cast<uint8_t>(sum + payload[i]);
    return sum;
}

} // namespace

QorvUdioComm::~QorvUdioComm()
{
    FreeBuffers();
}

void QorvUdioComm::FreeBuffers()
{
    // Both pointers may name the same array, which must be deleted only once.
    if (m_recvFrame != m_sendFrame)
        delete[] m_recvFrame;
    delete[] m_sendFrame;
    m_sendFrame = m_recvFrame = nullptr;
    m_sendFrameSize = m_recvFrameSize = 0;
}

int QorvUdioComm::Initialize(int sendPayloadSize, int receivePayloadSize, bool share)
{
    if (sendPayloadSize <= 0 && receivePayloadSize <= 0)
        return 0;
    // The length field is 16 bits wide; a larger payload could not be announced.
    if (sendPayloadSize > 0xFFFF || receivePayloadSize > 0xFFFF)
        return 0;
    // Refused sizes have returned by now and left the old frames in place; from here they are
    // gone, even if the allocation fails.
    FreeBuffers();
    const uint32_t sendSize = uint32_t(sendPayloadSize < 0 ? 0 : sendPayloadSize) + kHeaderSize;
    const uint32_t recvSize
        = uint32_t(receivePayloadSize < 0 ? 0 : receivePayloadSize) + kHeaderSize;
    m_sendFrame = new (std::nothrow) uint8_t[sendSize]();
    // One array can serve both directions only at equal sizes; SendData then writes its header
    // over a received one.
    if (share && sendSize == recvSize)
        m_recvFrame = m_sendFrame;
    else
        m_recvFrame = new (std::nothrow) uint8_t[recvSize]();
    if (!m_sendFrame || !m_recvFrame) {
        FreeBuffers();
        return 0;
    }
    m_sendFrameSize = sendSize;
    m_recvFrameSize = recvSize;
    m_lastCount = 0;
    m_received = 0;
    return 1;
}

int QorvUdioComm::SendData()
{
    if (!m_sendFrame || !m_sendData)
        return -1;
    const uint32_t n = m_sendFrameSize - kHeaderSize;
    m_sendFrame[0] = 't';
    m_sendFrame[1] = static_cast<uint8_t>(n & 0xFF);
    m_sendFrame[2] = static_cast<uint8_t>(n >> 8);
    m_sendFrame[3] = PayloadSum(m_sendFrame + kHeaderSize, n);
    return m_sendData(m_sendFrame, static_cast<int>(m_sendFrameSize));
}

void QorvUdioComm::RecvData(int64_t now)
{
    if (!m_recvdSize || !m_recvData || m_received || !m_recvFrame)
        return;
    const int count = m_recvdSize();
    if (count <= 0)
        return;
    const uint32_t n = static_cast<uint32_t>(count);
    if (n > m_recvFrameSize) {
        // More than one frame's room: handing this count on would overrun the frame buffer.
        if (SimDisplayMsgFunc display = Sim_DisplayMsg) {
            char text[100];
            std::snprintf(text, sizeof text, "QorvUdioComm: received count %d above frame size %u",
                count, m_recvFrameSize);
            display(text, 3, 0, 1);
        }
        m_lastCount = 0;
        m_timeMark = now;
        return;
    }
    if (n == m_recvFrameSize) {
        m_recvData(m_recvFrame, count);
        const uint32_t payload = n - kHeaderSize;
        // A frame that fails the check is dropped: it has been read, but m_received stays 0.
        if (m_recvFrame[0] == 't'
            && PayloadSum(m_recvFrame + kHeaderSize, payload) == m_recvFrame[3])
            m_received = 1;
        // Zero differs from any waiting count, so the next partial frame starts its own stall
        // time.
        m_lastCount = 0;
        m_timeMark = now;
        return;
    }
    // A changed count restarts the wait; one that stands still for longer than kStallTime is read
    // without setting m_received.
    if (n != m_lastCount) {
        m_timeMark = now;
    } else if (now - m_timeMark > kStallTime) {
        m_recvData(m_recvFrame, count); // hands the stalled partial frame over
        m_timeMark = now;
    }
    m_lastCount = n;
}
