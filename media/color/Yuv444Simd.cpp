#include "media/color/Yuv444Simd.h"

#include "media/image/PixelFormat.h"

#if defined(__x86_64__)
#include <cstring>
#include <immintrin.h>
#endif

namespace Yuv444Simd {

#if defined(__x86_64__)

namespace {

// AVX2 without FMA: a fused multiply-add would round once instead of twice and change bytes.
template <bool Alpha>
__attribute__((target("avx2"))) std::int64_t Kernel(
    unsigned char* dst, const unsigned char* src, std::int64_t count)
{
    // V0 U0 Y0 V1 U1 Y1 ... into V0..V3, U0..U3, Y0..Y3.
    const __m128i planes = _mm_setr_epi8(0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11, -1, -1, -1, -1);
    // B0..B3 G0..G3 R0..R3 A0..A3 back into pixels.
    const __m128i pixels = Alpha
        ? _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15)
        : _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
    const __m128i bias = _mm_set1_epi32(128);
    const __m128i opaque = _mm_set1_epi32(255);
    const __m256d k114 = _mm256_set1_pd(1.14), k0395 = _mm256_set1_pd(0.395),
                  k0581 = _mm256_set1_pd(0.581), k2032 = _mm256_set1_pd(2.032);
    std::int64_t i = 0;
    // Each step loads 16 bytes for 12: stop while the load still ends inside the source.
    for (; i + 6 <= count; i += 4) {
        const __m128i vuy = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 3)), planes);
        const __m256d v = _mm256_cvtepi32_pd(_mm_sub_epi32(_mm_cvtepu8_epi32(vuy), bias));
        const __m256d u
            = _mm256_cvtepi32_pd(_mm_sub_epi32(_mm_cvtepu8_epi32(_mm_srli_si128(vuy, 4)), bias));
        const __m256d y = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(vuy, 8)));
        const __m256d r = _mm256_add_pd(_mm256_mul_pd(v, k114), y);
        const __m256d g
            = _mm256_sub_pd(_mm256_sub_pd(y, _mm256_mul_pd(k0395, u)), _mm256_mul_pd(k0581, v));
        const __m256d b = _mm256_add_pd(_mm256_mul_pd(u, k2032), y);
        // Truncation toward zero, then the saturating packs clamp to 0 ... 255.
        const __m128i bg = _mm_packs_epi32(_mm256_cvttpd_epi32(b), _mm256_cvttpd_epi32(g));
        const __m128i ra = _mm_packs_epi32(_mm256_cvttpd_epi32(r), opaque);
        const __m128i out = _mm_shuffle_epi8(_mm_packus_epi16(bg, ra), pixels);
        if (Alpha) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
        } else {
            alignas(16) unsigned char bytes[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(bytes), out);
            std::memcpy(dst + i * 3, bytes, 12);
        }
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace

std::int64_t Convert(
    unsigned char* dst, int dstFormat, const unsigned char* src, std::int64_t count)
{
    if (!HasAvx2())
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
