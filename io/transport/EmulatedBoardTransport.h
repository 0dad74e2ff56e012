#pragma once

#include "io/transport/Transport.h"

#include <cstddef>
#include <vector>

class SimGpioNode;

// The device behind an emulated board that has none: it stands where a simple device would be
// on the port. The board master sends it the board's raw output values as a request frame (code
// 0x74, outputs in IO order); it answers at once with a reply frame of the board's raw input
// values (inputs in IO order), made of the output bytes in the same order: a user output comes
// back on the user input of the same number, and input bytes beyond the outputs are 0. A frame
// of any other shape gets no answer.
class EmulatedBoardTransport : public Transport
{
public:
    explicit EmulatedBoardTransport(const SimGpioNode* board);

    int Open() override { return m_board ? 1 : -1; }
    int Available() override { return int(m_pending.size() - m_readAt); }
    int Read(uint8_t* buffer, int capacity) override;
    int Write(const uint8_t* data, int length) override;
    void Close() override { }

private:
    const SimGpioNode* m_board;
    std::vector<uint8_t> m_pending;
    size_t m_readAt = 0;
};
