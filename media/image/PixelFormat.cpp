#include "media/image/PixelFormat.h"

#include <opencv2/imgproc.hpp>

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

int GreyConversion(int code)
{
    switch (code) {
    case RGB24:
        return cv::COLOR_BGR2GRAY;
    case BGR24:
        return cv::COLOR_RGB2GRAY;
    case RGB565:
        return cv::COLOR_BGR5652GRAY;
    case RGB555:
        return cv::COLOR_BGR5552GRAY;
    case UYVY:
        return cv::COLOR_YUV2GRAY_UYVY;
    case YUYV:
        return cv::COLOR_YUV2GRAY_YUY2;
    case Y8:
        return NoGreyConversion;
    default:
        // Every other 4-byte format is read as blue, green, red, alpha bytes.
        return ChannelCount(code) == 4 ? cv::COLOR_BGRA2GRAY : NoGreyPath;
    }
}

} // namespace PixelFormat
