/*
 * Reverses bits in two ways: the 8 and 16 bit forms swap neighbouring groups of doubling size,
 * while the 32 and 64 bit forms move one bit at a time.
 */
#include "model/blocks/SimRevBits.h"

namespace {

// Full reversal, one bit at a time.
template <typename Word> Word ReverseAll(Word value)
{
    Word reversed = 0;
    for (unsigned bit = 0; bit < sizeof(Word) * 8; ++bit) {
        reversed = static_cast<Word>((reversed << 1) | (value & 1u));
        value >>= 1;
    }
    return reversed;
}

} // namespace

uint8_t SimRevBits::B8(uint8_t value)
{
    uint32_t v = value;
    // Swaps single bits, then pairs, then halves, with masks that keep the groups apart: 0x01
    // becomes 0x02, 0x08 and finally 0x80.
    v = ((v >> 1) & 0x55u) | ((v & 0x55u) << 1);
    v = ((v >> 2) & 0x33u) | ((v & 0x33u) << 2);
    v = ((v >> 4) & 0x0Fu) | ((v & 0x0Fu) << 4);
    return static_cast<uint8_t>(v);
}

uint16_t SimRevBits::B16(uint16_t value)
{
    uint32_t v = value;
    v = ((v >> 1) & 0x5555u) | ((v & 0x5555u) << 1);
    v = ((v >> 2) & 0x3333u) | ((v & 0x3333u) << 2);
    v = ((v >> 4) & 0x0F0Fu) | ((v & 0x0F0Fu) << 4);
    v = ((v >> 8) & 0x00FFu) | ((v & 0x00FFu) << 8);
    return static_cast<uint16_t>(v);
}

uint32_t SimRevBits::B32(uint32_t value)
{
    return ReverseAll(value);
}

uint64_t SimRevBits::B64(uint64_t value)
{
    return ReverseAll(value);
}
