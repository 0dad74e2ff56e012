// Sixteen ChaCha blocks at once in AVX-512 registers: one register per state word, one lane per
// block (blocks 0-3, 4-7, 8-11, 12-15 in the four 128-bit quarters).
#include "io/link/crypto/ChaChaBlocksPortable.h"

#if defined(__x86_64__) || defined(__i386__)

// GCC 12's AVX-512 intrinsics start from an undefined register that they fully overwrite.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

#define QORV_AVX512 __attribute__((target("avx512f,avx2")))

namespace ChaChaBlocks {
namespace {

QORV_AVX512 inline void QuarterRound(__m512i& a, __m512i& b, __m512i& c, __m512i& d)
{
    a = _mm512_add_epi32(a, b);
    d = _mm512_rol_epi32(_mm512_xor_si512(d, a), 16);
    c = _mm512_add_epi32(c, d);
    b = _mm512_rol_epi32(_mm512_xor_si512(b, c), 12);
    a = _mm512_add_epi32(a, b);
    d = _mm512_rol_epi32(_mm512_xor_si512(d, a), 8);
    c = _mm512_add_epi32(c, d);
    b = _mm512_rol_epi32(_mm512_xor_si512(b, c), 7);
}

// Within each 128-bit quarter: words i..i+3 of four blocks become four words of one block.
QORV_AVX512 inline void Transpose(__m512i& a, __m512i& b, __m512i& c, __m512i& d)
{
    const __m512i t0 = _mm512_unpacklo_epi32(a, b);
    const __m512i t1 = _mm512_unpacklo_epi32(c, d);
    const __m512i t2 = _mm512_unpackhi_epi32(a, b);
    const __m512i t3 = _mm512_unpackhi_epi32(c, d);
    a = _mm512_unpacklo_epi64(t0, t1);
    b = _mm512_unpackhi_epi64(t0, t1);
    c = _mm512_unpacklo_epi64(t2, t3);
    d = _mm512_unpackhi_epi64(t2, t3);
}

QORV_AVX512 inline void XorStore(uint8_t* out, const uint8_t* in, __m512i key)
{
    const __m512i data = _mm512_loadu_si512(in);
    _mm512_storeu_si512(out, _mm512_xor_si512(data, key));
}

QORV_AVX512 void SixteenBlocks(uint8_t* out, const uint8_t* in, uint32_t state[16], int rounds)
{
    alignas(64) uint32_t low[16];
    alignas(64) uint32_t high[16];
    LaneCounters(state, 16, low, high);
    __m512i start[16];
    for (int i = 0; i < 16; ++i)
        start[i] = _mm512_set1_epi32(int(state[i]));
    start[12] = _mm512_load_si512(low);
    start[13] = _mm512_load_si512(high);
    __m512i x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = start[i];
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
    for (int i = 0; i < 16; ++i)
        x[i] = _mm512_add_epi32(x[i], start[i]);
    for (int group = 0; group < 16; group += 4)
        Transpose(x[group], x[group + 1], x[group + 2], x[group + 3]);
    // x[group + k] holds words group..group+3 of blocks k, k + 4, k + 8, k + 12 (one per
    // quarter). The four groups' registers for one k, transposed by quarters, give those four
    // blocks whole.
    for (int k = 0; k < 4; ++k) {
        const __m512i t0 = _mm512_shuffle_i32x4(x[k], x[4 + k], 0x44);
        const __m512i t1 = _mm512_shuffle_i32x4(x[8 + k], x[12 + k], 0x44);
        const __m512i t2 = _mm512_shuffle_i32x4(x[k], x[4 + k], 0xEE);
        const __m512i t3 = _mm512_shuffle_i32x4(x[8 + k], x[12 + k], 0xEE);
        XorStore(out + 64 * k, in + 64 * k, _mm512_shuffle_i32x4(t0, t1, 0x88));
        XorStore(out + 64 * (k + 4), in + 64 * (k + 4), _mm512_shuffle_i32x4(t0, t1, 0xDD));
        XorStore(out + 64 * (k + 8), in + 64 * (k + 8), _mm512_shuffle_i32x4(t2, t3, 0x88));
        XorStore(out + 64 * (k + 12), in + 64 * (k + 12), _mm512_shuffle_i32x4(t2, t3, 0xDD));
    }
    AdvanceCounter(state, 16);
}

} // namespace

QORV_AVX512 void XorAvx512(
    uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds)
{
    for (; blocks >= 16; blocks -= 16, in += 1024, out += 1024)
        SixteenBlocks(out, in, state, rounds);
    XorAvx2(out, in, blocks, state, rounds);
}

} // namespace ChaChaBlocks

#endif
