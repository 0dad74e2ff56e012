// Four ChaCha blocks at once in SSE2 registers: one register per state word, one lane per block.
#include "io/link/crypto/ChaChaBlocksPortable.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Lets these functions use SSE2 intrinsics even where the build's baseline lacks them; the helpers
// carry it too, so that they can be inlined into their callers.
#define QORV_SSE2 __attribute__((target("sse2")))

namespace ChaChaBlocks {
namespace {

// SSE2 has no 32-bit rotate, so two shifts and an OR make one. N must be 1 to 31.
template <int N> QORV_SSE2 inline __m128i RotateLeft(__m128i x)
{
    return _mm_or_si128(_mm_slli_epi32(x, N), _mm_srli_epi32(x, 32 - N));
}

QORV_SSE2 inline void QuarterRound(__m128i& a, __m128i& b, __m128i& c, __m128i& d)
{
    a = _mm_add_epi32(a, b);
    d = RotateLeft<16>(_mm_xor_si128(d, a));
    c = _mm_add_epi32(c, d);
    b = RotateLeft<12>(_mm_xor_si128(b, c));
    a = _mm_add_epi32(a, b);
    d = RotateLeft<8>(_mm_xor_si128(d, a));
    c = _mm_add_epi32(c, d);
    b = RotateLeft<7>(_mm_xor_si128(b, c));
}

// Words i..i+3 of four blocks (one register per word) become four registers of one block each.
QORV_SSE2 inline void Transpose(__m128i& a, __m128i& b, __m128i& c, __m128i& d)
{
    // With a holding a0 to a3, t0 is a0 b0 a1 b1 and t1 is c0 d0 c1 d1; joining their low halves
    // gives a0 b0 c0 d0, which belongs to block 0.
    const __m128i t0 = _mm_unpacklo_epi32(a, b);
    const __m128i t1 = _mm_unpacklo_epi32(c, d);
    const __m128i t2 = _mm_unpackhi_epi32(a, b);
    const __m128i t3 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(t0, t1);
    b = _mm_unpackhi_epi64(t0, t1);
    c = _mm_unpacklo_epi64(t2, t3);
    d = _mm_unpackhi_epi64(t2, t3);
}

QORV_SSE2 inline void XorStore(uint8_t* out, const uint8_t* in, __m128i key)
{
    const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(data, key));
}

QORV_SSE2 void FourBlocks(uint8_t* out, const uint8_t* in, uint32_t state[16], int rounds)
{
    alignas(16) uint32_t low[4];
    alignas(16) uint32_t high[4];
    // The carry is worked out per lane: from a low word of 0xFFFFFFFE, lanes 2 and 3 get low words
    // 0 and 1 and a high word one larger.
    LaneCounters(state, 4, low, high);
    __m128i start[16];
    for (int i = 0; i < 16; ++i)
        start[i] = _mm_set1_epi32(int(state[i]));
    start[12] = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
    start[13] = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    __m128i x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = start[i];
    // Each pass is a column round and a diagonal round, so 20 rounds take ten passes; rounds must
    // be even.
    for (int r = 0; r < rounds / 2; ++r) {
        QuarterRound(x[0], x[4], x[8], x[12]);
        QuarterRound(x[1], x[5], x[9], x[13]);
        QuarterRound(x[2], x[6], x[10], x[14]);
        QuarterRound(x[3], x[7], x[11], x[15]);
        QuarterRound(x[0], x[5], x[10], x[15]);
        QuarterRound(x[1], x[6], x[11], x[12]);
        QuarterRound(x[2], x[7], x[8], x[13]);
        QuarterRound(x[3], x[4], x[9], x[14]);
    }
    // Adds the starting words, with each lane's own counter, so the rounds cannot simply be run
    // backwards from the keystream.
    for (int i = 0; i < 16; ++i)
        x[i] = _mm_add_epi32(x[i], start[i]);
    for (int group = 0; group < 16; group += 4) {
        Transpose(x[group], x[group + 1], x[group + 2], x[group + 3]);
        // Group 8 of block 2, for example, is bytes 160 to 175 (64 * 2 + 4 * 8).
        for (int block = 0; block < 4; ++block)
            XorStore(out + 64 * block + 4 * group, in + 64 * block + 4 * group, x[group + block]);
    }
    AdvanceCounter(state, 4);
}

} // namespace

QORV_SSE2 void XorSse2(
    uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds)
{
    for (; blocks >= 4; blocks -= 4, in += 256, out += 256)
        FourBlocks(out, in, state, rounds);
    // Zero to three blocks remain, and the counter already stands at the first of them.
    XorPortable(out, in, blocks, state, rounds);
}

} // namespace ChaChaBlocks

#endif
