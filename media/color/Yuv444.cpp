/*
 * Turns packed V, U, Y pixels into ARGB32, RGB24, RGB555 or Y8 by choosing a template instance for
 * the format, cutting the frame into stripes and running these in parallel. Each stripe goes first
 * to the vector code, which returns how many leading pixels it finished, and the scalar loop does
 * the rest. Both paths give the same bytes, so the picture does not show where one hands over to
 * the other. Stripes write disjoint parts of the destination and need no locking.
 */
#include "media/color/Yuv444.h"

#include "media/color/Yuv444Exact.h"
#include "media/color/Yuv444Simd.h"
#include "media/image/PixelFormat.h"

#include <algorithm>
#include <opencv2/core.hpp>

namespace Yuv444 {

namespace {

template <int Format, int BytesPerPixel>
void ConvertScalar(unsigned char* dst, const unsigned char* src, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i, src += 3, dst += BytesPerPixel) {
        // The converter's colour equations, in integers that give the formula's bytes.
        const Yuv444Exact::Rgb p = Yuv444Exact::Pixel(src[0], src[1], src[2]);
        const int r = p.r, g = p.g, b = p.b;
        if constexpr (Format == PixelFormat::ARGB32 || Format == PixelFormat::RGB24) {
            dst[0] = (unsigned char)b;
            dst[1] = (unsigned char)g;
            dst[2] = (unsigned char)r;
            if constexpr (Format == PixelFormat::ARGB32)
                dst[3] = 255;
        } else if constexpr (Format == PixelFormat::RGB555) {
            // Keeps the top five bits of each channel, red highest: r 255, g 128, b 8 give 31, 16,
            // 1 and the word 0x7E01, stored low byte first as 01 7E.
            const unsigned word = unsigned(r >> 3) << 10 | unsigned(g >> 3) << 5 | unsigned(b >> 3);
            dst[0] = (unsigned char)(word & 0xFF);
            dst[1] = (unsigned char)(word >> 8);
        } else {
            // Grey from the clamped channels, in double precision as written.
            dst[0] = (unsigned char)int((r * 0.3 + g * 0.59) + b * 0.11);
        }
    }
}

template <int Format, int BytesPerPixel>
void ConvertStripe(unsigned char* dst, const unsigned char* src, std::int64_t count)
{
    // With AVX2 a 100-pixel ARGB32 stripe gives 96 here and leaves 4 to the scalar loop; for
    // RGB555 and Y8 the result is 0.
    const std::int64_t done = Yuv444Simd::Convert(dst, Format, src, count);
    ConvertScalar<Format, BytesPerPixel>(dst + done * BytesPerPixel, src + done * 3, count - done);
}

template <int Format, int BytesPerPixel>
void ConvertAll(unsigned char* dst, const unsigned char* src, std::int64_t pixels)
{
    // Stripes of 64 Ki pixels on OpenCV's worker threads, as its own conversions run.
    constexpr std::int64_t kStripe = 1 << 16;
    // Rounds up, so 65537 pixels make two stripes, the second of one pixel.
    const int stripes = int((pixels + kStripe - 1) / kStripe);
    cv::parallel_for_(cv::Range(0, stripes), [=](const cv::Range& range) {
        const std::int64_t first = std::int64_t(range.start) * kStripe;
        const std::int64_t end = std::min(pixels, std::int64_t(range.end) * kStripe);
        ConvertStripe<Format, BytesPerPixel>(
            dst + first * BytesPerPixel, src + first * 3, end - first);
    });
}

} // namespace

void Convert(unsigned char* dst, int dstFormat, const unsigned char* src, std::int64_t pixels)
{
    switch (dstFormat) {
    case PixelFormat::ARGB32:
        ConvertAll<PixelFormat::ARGB32, 4>(dst, src, pixels);
        break;
    case PixelFormat::RGB24:
        ConvertAll<PixelFormat::RGB24, 3>(dst, src, pixels);
        break;
    case PixelFormat::RGB555:
        ConvertAll<PixelFormat::RGB555, 2>(dst, src, pixels);
        break;
    case PixelFormat::Y8:
        ConvertAll<PixelFormat::Y8, 1>(dst, src, pixels);
        break;
    // Any other format leaves the destination untouched.
    default:
        break;
    }
}

} // namespace Yuv444
