#include "media/color/Yuv444.h"

#include "media/image/PixelFormat.h"

namespace Yuv444 {

namespace {

struct Rgb
{
    int r, g, b;
};

int ClampToByte(double value)
{
    const int truncated = int(value); // toward zero
    return truncated < 0 ? 0 : (truncated > 255 ? 255 : truncated);
}

// The converter's colour equations, evaluated in double precision exactly as written: stored
// frames and model code compare against these results byte for byte.
inline Rgb ToRgb(const unsigned char* vuy)
{
    const int v = vuy[0] - 128;
    const int u = vuy[1] - 128;
    const int y = vuy[2];
    return { ClampToByte(v * 1.14 + y), ClampToByte((y - 0.395 * u) - 0.581 * v),
        ClampToByte(u * 2.032 + y) };
}

template <int Format> inline void Store(unsigned char* out, const Rgb& c)
{
    if constexpr (Format == PixelFormat::ARGB32) {
        out[0] = (unsigned char)c.b;
        out[1] = (unsigned char)c.g;
        out[2] = (unsigned char)c.r;
        out[3] = 255;
    } else if constexpr (Format == PixelFormat::RGB24) {
        out[0] = (unsigned char)c.b;
        out[1] = (unsigned char)c.g;
        out[2] = (unsigned char)c.r;
    } else if constexpr (Format == PixelFormat::RGB555) {
        const unsigned word
            = unsigned(c.r >> 3) << 10 | unsigned(c.g >> 3) << 5 | unsigned(c.b >> 3);
        out[0] = (unsigned char)(word & 0xFF);
        out[1] = (unsigned char)(word >> 8);
    } else {
        out[0] = (unsigned char)int((c.r * 0.3 + c.g * 0.59) + c.b * 0.11);
    }
}

template <int Format, int BytesPerPixel>
void ConvertAll(unsigned char* dst, const unsigned char* src, std::int64_t pixels)
{
    for (std::int64_t i = 0; i < pixels; ++i)
        Store<Format>(dst + i * BytesPerPixel, ToRgb(src + i * 3));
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
    default:
        break;
    }
}

} // namespace Yuv444
