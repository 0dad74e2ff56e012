#include "media/vision/TrackerFrame.h"

#include "media/image/FrameGeometry.h"
#include "media/image/PixelFormat.h"

#include <cstring>
#include <opencv2/imgproc.hpp>

namespace TrackerFrame {

int Channels(int pixelFormat)
{
    return PixelFormat::GreyConversion(pixelFormat) == PixelFormat::NoGreyPath
        ? 0
        : PixelFormat::ChannelCount(pixelFormat);
}

void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey)
{
    int code = PixelFormat::GreyConversion(pixelFormat);
    if (code == PixelFormat::NoGreyConversion) {
        frame.copyTo(grey);
        return;
    }
    if (code == cv::COLOR_BGRA2GRAY)
        code = cv::COLOR_RGBA2GRAY;
    cv::cvtColor(frame, grey, code);
}

cv::Mat OutputFrame(
    const std::uint8_t* in, std::uint8_t* out, int width, int height, int pixelFormat)
{
    const int channels = Channels(pixelFormat);
    if (in != out)
        std::memmove(out, in, size_t(FrameGeometry::PackedBytes(width, height, channels)));
    return FrameGeometry::Wrap(out, height, width, channels);
}

} // namespace TrackerFrame
