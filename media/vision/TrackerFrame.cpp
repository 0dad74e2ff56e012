#include "media/vision/TrackerFrame.h"

#include "media/image/PixelFormat.h"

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

} // namespace TrackerFrame
