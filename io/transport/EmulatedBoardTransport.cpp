#include "io/transport/EmulatedBoardTransport.h"

#include "io/board/SimGpioNode.h"

#include <algorithm>
#include <cstring>

EmulatedBoardTransport::EmulatedBoardTransport(SimGpioNode* board)
    : m_board(board)
{
}

int EmulatedBoardTransport::Read(uint8_t* buffer, int capacity)
{
    if (!m_board)
        return -1;
    const int n = std::min(capacity, Available());
    if (n <= 0)
        return 0;
    std::memcpy(buffer, m_pending.data() + m_readAt, size_t(n));
    m_readAt += size_t(n);
    return n;
}

int EmulatedBoardTransport::Write(const uint8_t* data, int length)
{
    if (!m_board)
        return -1;
    if (length < 5)
        return length;
    const bool cyclic = m_board->Node().NodeMode() == 2 && (data[4] == 5);
    m_board->SetParentData(data, length);
    uint8_t reply[McuNode::kBufferSize + 8];
    const int frame = m_board->GetParentData(reply);
    if (frame >= 4) {
        uint8_t sum = 0;
        for (int i = 4; i < frame; ++i)
            sum = uint8_t(sum + reply[i]);
        reply[3] = sum;
        const int wire = frame + ((reply[0] & 0x80) ? 1 : 0);
        m_pending.assign(reply, reply + wire);
        m_readAt = 0;
    }
    if (cyclic)
        LoopOutputsBack();
    return length;
}

void EmulatedBoardTransport::LoopOutputsBack()
{
    uint8_t values[4 + 4 * 255 + 8] = {};
    const int count = m_board->GetDeviceOutData(values);
    m_board->SetDeviceInData(values, count);
}
