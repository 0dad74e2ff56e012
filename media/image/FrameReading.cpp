#include "media/image/FrameReading.h"

#include "media/image/FrameGeometry.h"
#include "media/image/PixelFormat.h"

#include <opencv2/imgproc.hpp>

namespace FrameReading {

namespace {

using namespace PixelFormat;

// A 3-byte pixel of RGB565 and alpha: the bytes at `low` and `high` form the 16-bit word.
void Rgb565AlphaToGrey(const cv::Mat& frame, int low, int high, cv::Mat& grey)
{
    cv::Mat word(frame.rows, frame.cols, CV_8UC2);
    const int from[] = { low, 0, high, 1 };
    cv::mixChannels(&frame, 1, &word, 1, from, 2);
    cv::cvtColor(word, grey, cv::COLOR_BGR5652GRAY);
}

// A 16-bit pixel with red in the low bits: expanded with the fields taken in OpenCV's order,
// then read with red first.
void RedLowToGrey(const cv::Mat& frame, int expandCode, cv::Mat& grey)
{
    cv::Mat colour;
    cv::cvtColor(frame, colour, expandCode);
    cv::cvtColor(colour, grey, cv::COLOR_RGB2GRAY);
}

} // namespace

bool IsPlanar420(int pixelFormat)
{
    return pixelFormat == YUV420P || pixelFormat == YV12 || pixelFormat == NV12
        || pixelFormat == NV21;
}

int Channels(int pixelFormat)
{
    if (IsPlanar420(pixelFormat))
        return 1;
    // Codes that are no packed frame of whole bytes per pixel are read as four channels.
    const int channels = ChannelCount(pixelFormat);
    return channels > 0 ? channels : 4;
}

std::int64_t FrameBytes(int width, int height, int pixelFormat)
{
    if (!IsPlanar420(pixelFormat))
        return FrameGeometry::PackedBytes(width, height, Channels(pixelFormat));
    if (width % 2 != 0 || height % 2 != 0)
        return -1;
    // The luma plane, then two chroma planes (or one of pairs) at half width and height.
    return FrameGeometry::PackedBytes(width, height / 2 * 3, 1);
}

void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey, int fourChannelConversion)
{
    if (pixelFormat == Y8 || IsPlanar420(pixelFormat)) {
        grey = frame;
        return;
    }
    switch (pixelFormat) {
    case RGB24:
        cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
        return;
    case BGR24:
        cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);
        return;
    case RGB565:
        cv::cvtColor(frame, grey, cv::COLOR_BGR5652GRAY);
        return;
    case RGB555:
        cv::cvtColor(frame, grey, cv::COLOR_BGR5552GRAY);
        return;
    case BGR565:
        RedLowToGrey(frame, cv::COLOR_BGR5652BGR, grey);
        return;
    case BGR555:
        RedLowToGrey(frame, cv::COLOR_BGR5552BGR, grey);
        return;
    case UYVY:
        cv::cvtColor(frame, grey, cv::COLOR_YUV2GRAY_UYVY);
        return;
    case YUYV:
        cv::cvtColor(frame, grey, cv::COLOR_YUV2GRAY_YUY2);
        return;
    case Y16:
        cv::extractChannel(frame, grey, 1); // the high byte of each little-endian sample
        return;
    case YUV444:
        cv::extractChannel(frame, grey, 2); // bytes V, U, Y
        return;
    case ARGB8565Premultiplied:
        Rgb565AlphaToGrey(frame, 1, 0, grey); // the word's high byte first, then alpha
        return;
    case BGRA5658Premultiplied:
        Rgb565AlphaToGrey(frame, 1, 2, grey); // alpha, then the word's low byte first
        return;
    default:
        cv::cvtColor(frame, grey, fourChannelConversion);
        return;
    }
}

} // namespace FrameReading
