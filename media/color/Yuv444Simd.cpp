#include "media/color/Yuv444Simd.h"

#include "media/color/Yuv444Exact.h"
#include "media/image/PixelFormat.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Yuv444Simd {

#if defined(__x86_64__)

namespace {

constexpr std::int64_t kPixelsPerStep = 16;

// Byte k of channel c of 16 packed 3-byte pixels lies at 3k + c: the shuffle masks that take
// channel c out of each of the three 16-byte blocks.
struct ChannelMasks
{
    __m128i block[3];
};

__attribute__((target("avx2"))) ChannelMasks MasksFor(int channel)
{
    alignas(16) signed char bytes[3][16];
    for (int b = 0; b < 3; ++b) {
        for (int k = 0; k < 16; ++k) {
            const int at = 3 * k + channel - 16 * b;
            bytes[b][k] = at >= 0 && at < 16 ? (signed char)at : (signed char)-128;
        }
    }
    ChannelMasks masks;
    for (int b = 0; b < 3; ++b)
        masks.block[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[b]));
    return masks;
}

__attribute__((target("avx2"))) inline __m128i Channel(
    const __m128i blocks[3], const ChannelMasks& masks)
{
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(blocks[0], masks.block[0]),
                            _mm_shuffle_epi8(blocks[1], masks.block[1])),
        _mm_shuffle_epi8(blocks[2], masks.block[2]));
}

// The kernel's constants, kept in memory: the step needs more values than there are
// registers, and an operand read from the cache is cheaper than building the value again.
struct Constants
{
    __m256i k128, k7, k900, k18, k625, k5, k125, k50, k100, k16, div50, div125, pairs;
    __m256i coefficients, offset, seven, opaque;
};

__attribute__((target("avx2"))) Constants MakeConstants()
{
    Constants k;
    k.k128 = _mm256_set1_epi16(128);
    k.k7 = _mm256_set1_epi16(7);
    k.k900 = _mm256_set1_epi16(900);
    k.k18 = _mm256_set1_epi16(18);
    k.k625 = _mm256_set1_epi16(625);
    k.k5 = _mm256_set1_epi16(5);
    k.k125 = _mm256_set1_epi16(125);
    k.k50 = _mm256_set1_epi16(50);
    k.k100 = _mm256_set1_epi16(100);
    k.k16 = _mm256_set1_epi16(16);
    // floor(n / 50) = (n * 41944) >> 21 for 0 <= n < 1790; floor(n / 125) = (n * 33555) >> 22
    // for 0 <= n < 31242: the high word of the product, then the rest of the shift.
    k.div50 = _mm256_set1_epi16(short(41944));
    k.div125 = _mm256_set1_epi16(short(33555));
    k.pairs = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2,
        10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    k.coefficients = _mm256_set1_epi32(int(uint32_t(uint16_t(-581)) << 16 | uint16_t(-395)));
    k.offset = _mm256_set1_epi32(125000);
    k.seven = _mm256_set1_epi32(7);
    k.opaque = _mm256_set1_epi16(255);
    return k;
}

// The three channels of 16 pixels as 16-bit words (not yet clamped), and the lanes to redo
// one by one (all ones in the lane's word).
struct Channels
{
    __m256i r, g, b;
    __m256i redo;
};

__attribute__((target("avx2"))) inline Channels Compute(
    __m128i vBytes, __m128i uBytes, __m128i yBytes, const Constants& k)
{
    const __m256i y = _mm256_cvtepu8_epi16(yBytes);
    const __m256i u = _mm256_sub_epi16(_mm256_cvtepu8_epi16(uBytes), k.k128);
    const __m256i v = _mm256_sub_epi16(_mm256_cvtepu8_epi16(vBytes), k.k128);

    // Red: floor(114 v / 100) = v + floor((7 v + 900) / 50) - 18, 7 v + 900 in 4 ... 1789.
    const __m256i n7 = _mm256_add_epi16(_mm256_mullo_epi16(v, k.k7), k.k900);
    const __m256i redTerm = _mm256_add_epi16(
        v, _mm256_sub_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(n7, k.div50), 5), k.k18));
    // Blue: floor(254 u / 125) = 2 u + floor((4 u + 625) / 125) - 5, 4 u + 625 in 113 ... 1133.
    const __m256i n4 = _mm256_add_epi16(_mm256_slli_epi16(u, 2), k.k625);
    const __m256i blueTerm = _mm256_add_epi16(_mm256_slli_epi16(u, 1),
        _mm256_sub_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(n4, k.div125), 6), k.k5));

    // Green: floor(w / 1000) with w = -(395 u + 581 v), exact in 32 bits from the (u, v) pairs.
    // With n = w + 125000 (1048 ... 249928) it is floor(m / 125) - 125 for m = floor(n / 8),
    // which fits 16 bits. The packs keep pixel order: the unpacks split each 128-bit half the
    // same way.
    const __m256i nLow = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_unpacklo_epi16(u, v), k.coefficients), k.offset);
    const __m256i nHigh = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_unpackhi_epi16(u, v), k.coefficients), k.offset);
    const __m256i m = _mm256_packs_epi32(_mm256_srai_epi32(nLow, 3), _mm256_srai_epi32(nHigh, 3));
    const __m256i q = _mm256_srli_epi16(_mm256_mulhi_epu16(m, k.div125), 6);
    const __m256i greenTerm = _mm256_sub_epi16(q, k.k125);

    // Lanes the formula may lower by one: green where w is a non-zero multiple of 1000 (n a
    // multiple of 8 and m of 125, q not 125), red where v is 50 or 100 and Y below 16.
    const __m256i eighths
        = _mm256_packs_epi32(_mm256_and_si256(nLow, k.seven), _mm256_and_si256(nHigh, k.seven));
    const __m256i greenLanes = _mm256_andnot_si256(_mm256_cmpeq_epi16(q, k.k125),
        _mm256_and_si256(_mm256_cmpeq_epi16(m, _mm256_mullo_epi16(q, k.k125)),
            _mm256_cmpeq_epi16(eighths, _mm256_setzero_si256())));
    const __m256i redLanes = _mm256_and_si256(
        _mm256_or_si256(_mm256_cmpeq_epi16(v, k.k50), _mm256_cmpeq_epi16(v, k.k100)),
        _mm256_cmpgt_epi16(k.k16, y));

    Channels c;
    c.r = _mm256_add_epi16(y, redTerm);
    c.g = _mm256_add_epi16(y, greenTerm);
    c.b = _mm256_add_epi16(y, blueTerm);
    c.redo = _mm256_or_si256(greenLanes, redLanes);
    return c;
}

// The saturating packs clamp to 0 ... 255. Per 128-bit half they give B0..7 G0..7 (B8..15
// G8..15) and R0..7 then 255s; a shuffle pairs them up, and the unpacks make whole pixels.
__attribute__((target("avx2"))) inline void StoreArgb(
    unsigned char* dst, const Channels& c, const Constants& k)
{
    const __m256i bg = _mm256_shuffle_epi8(_mm256_packus_epi16(c.b, c.g), k.pairs);
    const __m256i ra = _mm256_shuffle_epi8(_mm256_packus_epi16(c.r, k.opaque), k.pairs);
    const __m256i low = _mm256_unpacklo_epi16(bg, ra); // pixels 0-3 | 8-11
    const __m256i high = _mm256_unpackhi_epi16(bg, ra); // pixels 4-7 | 12-15
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(dst), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(dst + 32), _mm256_permute2x128_si256(low, high, 0x31));
}

// B, G, R of pixel k go to bytes 3k, 3k + 1, 3k + 2 of 48: per output block of 16 bytes, the
// shuffle of each channel's bytes into their places.
struct PackedMasks
{
    __m128i channel[3][3]; // [block][b, g, r]
};

__attribute__((target("avx2"))) PackedMasks MakePackedMasks()
{
    PackedMasks masks;
    for (int block = 0; block < 3; ++block) {
        for (int channel = 0; channel < 3; ++channel) {
            alignas(16) signed char bytes[16];
            for (int byte = 0; byte < 16; ++byte) {
                const int at = 16 * block + byte;
                bytes[byte] = at % 3 == channel ? (signed char)(at / 3) : (signed char)-128;
            }
            masks.channel[block][channel] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
        }
    }
    return masks;
}

__attribute__((target("avx2"))) inline void StoreRgb(
    unsigned char* dst, const Channels& c, const PackedMasks& masks)
{
    // B0..15 | G0..15 after the pack and a swap of the middle quarters; R likewise.
    const __m256i bg = _mm256_permute4x64_epi64(_mm256_packus_epi16(c.b, c.g), 0xD8);
    const __m256i rr = _mm256_permute4x64_epi64(_mm256_packus_epi16(c.r, c.r), 0xD8);
    const __m128i b = _mm256_castsi256_si128(bg);
    const __m128i g = _mm256_extracti128_si256(bg, 1);
    const __m128i r = _mm256_castsi256_si128(rr);
    for (int block = 0; block < 3; ++block) {
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, masks.channel[block][0]),
                                             _mm_shuffle_epi8(g, masks.channel[block][1])),
            _mm_shuffle_epi8(r, masks.channel[block][2]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * block), out);
    }
}

// Redoes the flagged pixels of a step with the exact per-pixel arithmetic.
// `byteMask` has two bits per pixel (the two bytes of its 16-bit lane).
template <bool Alpha> void Redo(unsigned char* dst, const unsigned char* src, unsigned byteMask)
{
    constexpr int bytes = Alpha ? 4 : 3;
    while (byteMask != 0) {
        const int k = __builtin_ctz(byteMask) / 2;
        byteMask &= ~(3u << (2 * k));
        const unsigned char* p = src + 3 * k;
        const Yuv444Exact::Rgb rgb = Yuv444Exact::Pixel(p[0], p[1], p[2]);
        dst[bytes * k] = rgb.b;
        dst[bytes * k + 1] = rgb.g;
        dst[bytes * k + 2] = rgb.r;
    }
}

template <bool Alpha>
__attribute__((target("avx2"))) std::int64_t Kernel(
    unsigned char* dst, const unsigned char* src, std::int64_t count)
{
    static const ChannelMasks vMasks = MasksFor(0), uMasks = MasksFor(1), yMasks = MasksFor(2);
    static const PackedMasks packed = MakePackedMasks();
    static const Constants constants = MakeConstants();
    constexpr int bytes = Alpha ? 4 : 3;
    std::int64_t i = 0;
    for (; i + kPixelsPerStep <= count; i += kPixelsPerStep) {
        const unsigned char* in = src + i * 3;
        const __m128i blocks[3] = { _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32)) };
        const Channels c = Compute(
            Channel(blocks, vMasks), Channel(blocks, uMasks), Channel(blocks, yMasks), constants);
        unsigned char* out = dst + i * bytes;
        if (Alpha)
            StoreArgb(out, c, constants);
        else
            StoreRgb(out, c, packed);
        if (__builtin_expect(!_mm256_testz_si256(c.redo, c.redo), 0))
            Redo<Alpha>(out, in, unsigned(_mm256_movemask_epi8(c.redo)));
    }
    return i;
}

bool UseKernel()
{
    // The kernel flags only the places where the exceptions were expected to lie.
    static const bool use
        = __builtin_cpu_supports("avx2") && Yuv444Exact::ExceptionsWhereExpected();
    return use;
}

} // namespace

std::int64_t Convert(
    unsigned char* dst, int dstFormat, const unsigned char* src, std::int64_t count)
{
    if (!UseKernel())
        return 0;
    if (dstFormat == PixelFormat::ARGB32)
        return Kernel<true>(dst, src, count);
    if (dstFormat == PixelFormat::RGB24)
        return Kernel<false>(dst, src, count);
    return 0;
}

#else

std::int64_t Convert(unsigned char*, int, const unsigned char*, std::int64_t)
{
    return 0;
}

#endif

} // namespace Yuv444Simd
