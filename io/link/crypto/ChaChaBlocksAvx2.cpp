// Eight ChaCha blocks at once in AVX2 registers: one register per state word, one lane per
// block (blocks 0-3 in the low halves, 4-7 in the high halves).
#include "io/link/crypto/ChaChaBlocksPortable.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Lets the compiler use AVX2 in the marked functions alone, so the rest of the program can run on
// CPUs without it. Callers must check the CPU before entering XorAvx2.
#define QORV_AVX2 __attribute__((target("avx2")))

namespace ChaChaBlocks {
namespace {

// AVX2 has no rotate instruction for 32-bit lanes, so two shifts are combined.
template <int N> QORV_AVX2 inline __m256i RotateLeft(__m256i x)
{
    return _mm256_or_si256(_mm256_slli_epi32(x, N), _mm256_srli_epi32(x, 32 - N));
}

// Rotations by whole bytes as one byte shuffle.
QORV_AVX2 inline __m256i RotateLeft16(__m256i x)
{
    // Indices are listed from the lowest byte up: 0x11223344 becomes 0x33441122. The list appears
    // twice because the shuffle works within each 128-bit half.
    const __m256i order = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2,
        3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
    return _mm256_shuffle_epi8(x, order);
}

QORV_AVX2 inline __m256i RotateLeft8(__m256i x)
{
    // The same method moves the top byte to the bottom: 0x11223344 becomes 0x22334411.
    const __m256i order = _mm256_setr_epi8(3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14, 3,
        0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14);
    return _mm256_shuffle_epi8(x, order);
}

QORV_AVX2 inline void QuarterRound(__m256i& a, __m256i& b, __m256i& c, __m256i& d)
{
    a = _mm256_add_epi32(a, b);
    d = RotateLeft16(_mm256_xor_si256(d, a));
    c = _mm256_add_epi32(c, d);
    b = RotateLeft<12>(_mm256_xor_si256(b, c));
    a = _mm256_add_epi32(a, b);
    d = RotateLeft8(_mm256_xor_si256(d, a));
    c = _mm256_add_epi32(c, d);
    b = RotateLeft<7>(_mm256_xor_si256(b, c));
}

// Within each 128-bit half: words i..i+3 of four blocks become four words of one block.
QORV_AVX2 inline void Transpose(__m256i& a, __m256i& b, __m256i& c, __m256i& d)
{
    // With a0 for lane 0 of a, t0 starts a0 b0 a1 b1 and t1 starts c0 d0 c1 d1; joining their low
    // 64 bits gives a0 b0 c0 d0, four words of block 0.
    const __m256i t0 = _mm256_unpacklo_epi32(a, b);
    const __m256i t1 = _mm256_unpacklo_epi32(c, d);
    const __m256i t2 = _mm256_unpackhi_epi32(a, b);
    const __m256i t3 = _mm256_unpackhi_epi32(c, d);
    a = _mm256_unpacklo_epi64(t0, t1);
    b = _mm256_unpackhi_epi64(t0, t1);
    c = _mm256_unpacklo_epi64(t2, t3);
    d = _mm256_unpackhi_epi64(t2, t3);
}

QORV_AVX2 inline void XorStore(uint8_t* out, const uint8_t* in, __m256i key)
{
    const __m256i data = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_xor_si256(data, key));
}

QORV_AVX2 void EightBlocks(uint8_t* out, const uint8_t* in, uint32_t state[16], int rounds)
{
    alignas(32) uint32_t low[8];
    alignas(32) uint32_t high[8];
    LaneCounters(state, 8, low, high);
    __m256i start[16];
    for (int i = 0; i < 16; ++i)
        start[i] = _mm256_set1_epi32(int(state[i]));
    // Words 12 and 13 differ by lane, so they replace the broadcast values. The carry is per lane:
    // from a low word of 0xFFFFFFFE, lanes 0 and 1 keep the high word and lanes 2 to 7 need one
    // more.
    start[12] = _mm256_load_si256(reinterpret_cast<const __m256i*>(low));
    start[13] = _mm256_load_si256(reinterpret_cast<const __m256i*>(high));
    __m256i x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = start[i];
    // One pass is two rounds, four columns and then four diagonals, so 20 rounds take 10 passes.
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
        x[i] = _mm256_add_epi32(x[i], start[i]);
    for (int group = 0; group < 16; group += 4)
        Transpose(x[group], x[group + 1], x[group + 2], x[group + 3]);
    // x[group + k] holds words group..group+3 of block k (low half) and block k + 4 (high half);
    // two groups side by side make 32 bytes of one block.
    for (int half = 0; half < 2; ++half) {
        const int group = 8 * half; // words 0-7, then 8-15
        for (int k = 0; k < 4; ++k) {
            const __m256i first = x[group + k];
            const __m256i second = x[group + 4 + k];
            const int offset = 4 * group;
            // Selector 0x20 joins the low halves (block k) and 0x31 the high halves (block k + 4).
            // For half 1 and k = 2, x[10] and x[14] give words 8-15 of block 2 at byte 160 and of
            // block 6 at byte 416.
            XorStore(out + 64 * k + offset, in + 64 * k + offset,
                _mm256_permute2x128_si256(first, second, 0x20));
            XorStore(out + 64 * (k + 4) + offset, in + 64 * (k + 4) + offset,
                _mm256_permute2x128_si256(first, second, 0x31));
        }
    }
    // Must follow LaneCounters, which needs the counter of the first block; the next batch then
    // starts 8 further on.
    AdvanceCounter(state, 8);
}

} // namespace

QORV_AVX2 void XorAvx2(
    uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds)
{
    for (; blocks >= 8; blocks -= 8, in += 512, out += 512)
        EightBlocks(out, in, state, rounds);
    // Takes the 0 to 7 blocks left over, continuing from the advanced counter: of 37 blocks, 32
    // are done above and 5 here.
    XorSse2(out, in, blocks, state, rounds);
}

} // namespace ChaChaBlocks

#endif
