/*
 * Maps a pixel-format code to the bytes one pixel takes in a packed frame, with 0 for every code
 * it does not list.
 */
#include "media/image/PixelFormat.h"

namespace PixelFormat {

int ChannelCount(int code)
{
    switch (code) {
    case ARGB32:
    case ARGB32Premultiplied:
    case RGB32:
    case BGRA32:
    case BGRA32Premultiplied:
    case BGR32:
    case AYUV444:
    case AYUV444Premultiplied:
        return 4;
    case RGB24:
    // 8 alpha bits and 5 + 6 + 5 colour bits make 24, hence three bytes.
    case ARGB8565Premultiplied:
    case BGR24:
    case BGRA5658Premultiplied:
    case YUV444:
        return 3;
    case RGB565:
    case RGB555:
    case BGR565:
    case BGR555:
    case UYVY:
    case YUYV:
    case Y16:
        return 2;
    case Y8:
        return 1;
    default:
        return 0;
    }
}

} // namespace PixelFormat
