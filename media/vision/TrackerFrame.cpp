#include "media/vision/TrackerFrame.h"

#include "media/image/FrameGeometry.h"
#include "media/image/FrameReading.h"

#include <cstring>
#include <opencv2/imgproc.hpp>

namespace TrackerFrame {

void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey)
{
    cv::Mat converted;
    FrameReading::ToGrey(frame, pixelFormat, converted, cv::COLOR_RGBA2GRAY);
    if (converted.data == frame.data)
        frame.copyTo(grey); // the tracker keeps its own grey image
    else
        grey = converted;
}

cv::Mat OutputFrame(
    const std::uint8_t* in, std::uint8_t* out, int width, int height, int pixelFormat)
{
    if (in != out)
        std::memmove(out, in, size_t(FrameReading::FrameBytes(width, height, pixelFormat)));
    return FrameGeometry::Wrap(out, height, width, FrameReading::Channels(pixelFormat));
}

} // namespace TrackerFrame
