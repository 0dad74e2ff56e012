#pragma once
// Internal to the ChaCha block paths: the portable reference and the helpers the vector paths
// share for the blocks they do not fill a whole vector with.

#include <cstddef>
#include <cstdint>

namespace ChaChaBlocks {

void XorPortable(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds);

// The 64-bit block counter of words 12 and 13 for `lanes` consecutive blocks from the state's.
inline void LaneCounters(const uint32_t state[16], int lanes, uint32_t* low, uint32_t* high)
{
    const uint64_t first = uint64_t(state[12]) | uint64_t(state[13]) << 32;
    for (int i = 0; i < lanes; ++i) {
        const uint64_t counter = first + uint64_t(i);
        low[i] = uint32_t(counter);
        high[i] = uint32_t(counter >> 32);
    }
}

inline void AdvanceCounter(uint32_t state[16], uint64_t blocks)
{
    const uint64_t counter = (uint64_t(state[12]) | uint64_t(state[13]) << 32) + blocks;
    state[12] = uint32_t(counter);
    state[13] = uint32_t(counter >> 32);
}

#if defined(__x86_64__) || defined(__i386__)
void XorSse2(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds);
void XorAvx2(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds);
void XorAvx512(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds);
#endif

} // namespace ChaChaBlocks
