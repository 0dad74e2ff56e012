#pragma once

#include "io/transport/Transport.h"

#include <cstddef>
#include <vector>

class SimGpioNode;

// The in-process transport to an emulated board: a written request frame goes to the board at
// once and its reply (checksum filled in) is what the next reads return. The board has no
// device behind it here: after each cyclic exchange its output values are fed back to its
// inputs in IO order (a user output to the user input of the same number), so a model sees
// its outputs come back one round later.
class EmulatedBoardTransport : public Transport
{
public:
    explicit EmulatedBoardTransport(SimGpioNode* board);

    int Open() override { return m_board ? 1 : -1; }
    int Available() override { return int(m_pending.size() - m_readAt); }
    int Read(uint8_t* buffer, int capacity) override;
    int Write(const uint8_t* data, int length) override;
    void Close() override { }

private:
    void LoopOutputsBack();

    SimGpioNode* m_board;
    std::vector<uint8_t> m_pending;
    size_t m_readAt = 0;
};
