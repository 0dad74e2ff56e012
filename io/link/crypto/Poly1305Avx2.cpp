// Four Poly1305 chunks at once: lane l of every register follows chunk 4t + l. Each group of
// four chunks is added to the lanes, which are then multiplied by r^4; the last group is
// multiplied by r^4, r^3, r^2, r instead, so that the sum of the four lanes is the value chunk
// after chunk would have given. Limbs of 26 bits in 64-bit lanes keep every product sum below
// 2^64.
#include "io/link/crypto/Poly1305Avx2.h"

#include "io/link/crypto/ChaChaBlocks.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define QORV_AVX2 __attribute__((target("avx2")))

namespace Poly1305Avx2 {
namespace {

using u128 = unsigned __int128;
constexpr uint64_t kMask26 = 0x3FFFFFF;

struct Limbs
{
    __m256i v[5];
};

// The four chunks of 64 bytes as five limbs per lane, with the 2^128 bit.
QORV_AVX2 inline Limbs LoadChunks(const uint8_t* data)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
    // Low and high 64 bits of chunks 0, 2, 1, 3, then put in order 0, 1, 2, 3.
    const __m256i low = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, b), 0xD8);
    const __m256i high = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(a, b), 0xD8);
    const __m256i mask = _mm256_set1_epi64x(kMask26);
    Limbs m;
    m.v[0] = _mm256_and_si256(low, mask);
    m.v[1] = _mm256_and_si256(_mm256_srli_epi64(low, 26), mask);
    m.v[2] = _mm256_and_si256(
        _mm256_or_si256(_mm256_srli_epi64(low, 52), _mm256_slli_epi64(high, 12)), mask);
    m.v[3] = _mm256_and_si256(_mm256_srli_epi64(high, 14), mask);
    m.v[4] = _mm256_or_si256(_mm256_srli_epi64(high, 40), _mm256_set1_epi64x(1 << 24));
    return m;
}

QORV_AVX2 inline __m256i Mul(__m256i x, __m256i y)
{
    return _mm256_mul_epu32(x, y); // the low 32 bits of each 64-bit lane
}

QORV_AVX2 inline __m256i Sum5(__m256i a, __m256i b, __m256i c, __m256i d, __m256i e)
{
    return _mm256_add_epi64(_mm256_add_epi64(_mm256_add_epi64(a, b), _mm256_add_epi64(c, d)), e);
}

// h * r modulo 2^130 - 5, partly reduced; s holds 5 * r for limbs 1 to 4.
QORV_AVX2 inline void Multiply(Limbs& h, const Limbs& r, const Limbs& s)
{
    const __m256i* H = h.v;
    const __m256i* R = r.v;
    const __m256i* S = s.v;
    __m256i d0
        = Sum5(Mul(H[0], R[0]), Mul(H[1], S[4]), Mul(H[2], S[3]), Mul(H[3], S[2]), Mul(H[4], S[1]));
    __m256i d1
        = Sum5(Mul(H[0], R[1]), Mul(H[1], R[0]), Mul(H[2], S[4]), Mul(H[3], S[3]), Mul(H[4], S[2]));
    __m256i d2
        = Sum5(Mul(H[0], R[2]), Mul(H[1], R[1]), Mul(H[2], R[0]), Mul(H[3], S[4]), Mul(H[4], S[3]));
    __m256i d3
        = Sum5(Mul(H[0], R[3]), Mul(H[1], R[2]), Mul(H[2], R[1]), Mul(H[3], R[0]), Mul(H[4], S[4]));
    __m256i d4
        = Sum5(Mul(H[0], R[4]), Mul(H[1], R[3]), Mul(H[2], R[2]), Mul(H[3], R[1]), Mul(H[4], R[0]));

    const __m256i mask = _mm256_set1_epi64x(kMask26);
    d1 = _mm256_add_epi64(d1, _mm256_srli_epi64(d0, 26));
    d2 = _mm256_add_epi64(d2, _mm256_srli_epi64(d1, 26));
    d3 = _mm256_add_epi64(d3, _mm256_srli_epi64(d2, 26));
    d4 = _mm256_add_epi64(d4, _mm256_srli_epi64(d3, 26));
    const __m256i carry = _mm256_srli_epi64(d4, 26);
    const __m256i h0 = _mm256_add_epi64(
        _mm256_and_si256(d0, mask), _mm256_add_epi64(carry, _mm256_slli_epi64(carry, 2)));
    h.v[1] = _mm256_add_epi64(_mm256_and_si256(d1, mask), _mm256_srli_epi64(h0, 26));
    h.v[0] = _mm256_and_si256(h0, mask);
    h.v[2] = _mm256_and_si256(d2, mask);
    h.v[3] = _mm256_and_si256(d3, mask);
    h.v[4] = _mm256_and_si256(d4, mask);
}

QORV_AVX2 inline void Add(Limbs& h, const Limbs& m)
{
    for (int i = 0; i < 5; ++i)
        h.v[i] = _mm256_add_epi64(h.v[i], m.v[i]);
}

QORV_AVX2 inline void Times5(const Limbs& r, Limbs& s)
{
    for (int i = 0; i < 5; ++i)
        s.v[i] = _mm256_add_epi64(r.v[i], _mm256_slli_epi64(r.v[i], 2));
}

// h (two full words and a small third) as five 26-bit limbs; h2 must be below 2^24.
void ToLimbs(const uint64_t h[3], uint64_t out[5])
{
    out[0] = h[0] & kMask26;
    out[1] = (h[0] >> 26) & kMask26;
    out[2] = ((h[0] >> 52) | (h[1] << 12)) & kMask26;
    out[3] = (h[1] >> 14) & kMask26;
    out[4] = (h[1] >> 40) | (h[2] << 24);
}

// The sum of the lanes back into two full words and a small third, reduced so that the third
// stays small for the next multiplication.
QORV_AVX2 void FromLanes(const Limbs& h, uint64_t out[3])
{
    u128 limb[5];
    for (int i = 0; i < 5; ++i) {
        alignas(32) uint64_t lanes[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), h.v[i]);
        limb[i] = u128(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    }
    const u128 low = limb[0] + (limb[1] << 26) + (limb[2] << 52) + (limb[3] << 78);
    const u128 high = (low >> 104) + limb[4]; // value / 2^104, limb 4 added in place
    uint64_t h0 = uint64_t(low);
    uint64_t h1 = uint64_t(low >> 64) & ((uint64_t(1) << 40) - 1);
    h1 |= uint64_t(high) << 40;
    uint64_t h2 = uint64_t(high >> 24);
    // Above 2^130 comes back times 5, leaving the third word at most 4.
    const uint64_t c = (h2 >> 2) * 5;
    h2 &= 3;
    h0 += c;
    const uint64_t carry0 = h0 < c;
    h1 += carry0;
    h2 += h1 < carry0;
    out[0] = h0;
    out[1] = h1;
    out[2] = h2;
}

} // namespace

bool Usable()
{
    __builtin_cpu_init(); // the answer is also right when asked during static initialisation
    return __builtin_cpu_supports("avx2") && ChaChaBlocks::ActivePath() >= ChaChaBlocks::Path::Avx2;
}

QORV_AVX2 void Absorb(uint64_t h[3], const uint8_t* data, size_t groups, const Powers& powers)
{
    Limbs r4, s4, last, lastS;
    for (int i = 0; i < 5; ++i) {
        r4.v[i] = _mm256_set1_epi64x(int64_t(powers.limbs[3][i]));
        // Lane l of the last group is multiplied by r^(4 - l).
        last.v[i] = _mm256_setr_epi64x(int64_t(powers.limbs[3][i]), int64_t(powers.limbs[2][i]),
            int64_t(powers.limbs[1][i]), int64_t(powers.limbs[0][i]));
    }
    Times5(r4, s4);
    Times5(last, lastS);

    uint64_t start[5];
    ToLimbs(h, start);
    Limbs acc;
    for (int i = 0; i < 5; ++i)
        acc.v[i] = _mm256_setr_epi64x(int64_t(start[i]), 0, 0, 0); // h joins chunk 0's lane
    for (; groups > 1; --groups, data += 64) {
        Add(acc, LoadChunks(data));
        Multiply(acc, r4, s4);
    }
    Add(acc, LoadChunks(data));
    Multiply(acc, last, lastS);
    FromLanes(acc, h);
}

} // namespace Poly1305Avx2

#else

namespace Poly1305Avx2 {

bool Usable()
{
    return false;
}

void Absorb(uint64_t*, const uint8_t*, size_t, const Powers&)
{
}

} // namespace Poly1305Avx2

#endif
