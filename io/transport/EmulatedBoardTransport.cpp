/*
 * Turns an accepted request frame into a sealed reply held in memory. Write validates the frame
 * and stores the reply; Read and Available then work from that store and a shared read offset.
 * Nothing runs in between, so the reply is complete when Write returns.
 */
#include "io/transport/EmulatedBoardTransport.h"

#include "io/board/BoardFrame.h"
#include "io/board/SimGpioNode.h"

#include <algorithm>
#include <cstring>

EmulatedBoardTransport::EmulatedBoardTransport(const SimGpioNode* board)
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

// The master writes each frame whole, pad byte included.
int EmulatedBoardTransport::Write(const uint8_t* data, int length)
{
    if (!m_board)
        return -1;
    if (length < BoardFrame::kHeaderSize)
        return length;
    const int outputs = m_board->DeviceOutBytes();
    const int inputs = m_board->DeviceInBytes();
    const bool request = (data[0] & uint8_t(~BoardFrame::kPadBit)) == BoardFrame::kRequest;
    // A refused frame still reports its full length; the caller notices only that no new reply
    // arrives.
    if (!request || BoardFrame::PayloadLength(data) != outputs
        || length < BoardFrame::kHeaderSize + outputs || !BoardFrame::ChecksumMatches(data, length))
        return length;
    std::vector<uint8_t> reply(size_t(BoardFrame::kHeaderSize + inputs + 1), 0);
    std::copy(data + BoardFrame::kHeaderSize,
        data + BoardFrame::kHeaderSize + std::min(inputs, outputs),
        reply.begin() + BoardFrame::kHeaderSize);
    const int wire = BoardFrame::Seal(reply.data(), BoardFrame::kReply, inputs);
    // Replaces an unread reply; the offset must restart with it, as Available subtracts it from
    // the new size.
    m_pending.assign(reply.begin(), reply.begin() + wire);
    m_readAt = 0;
    return length;
}
