#pragma once
// Shared by the camera tests: media records, generated frames and the independent reference
// of what the camera hands over (OpenCV's resize, flip, rotate and colour conversion).

#include "media/camera/OlmoMediaInfo.h"
#include "media/image/PixelFormat.h"

#include <opencv2/imgproc.hpp>
#include <vector>

namespace CameraTestSupport {

struct Orientation
{
    int flip1 = -3, rotate1 = -1, flip2 = -3, rotate2 = -1;
};

inline _OLMO_MEDIA_INFO MediaInfo(
    int format, cv::Size capture, cv::Size output, Orientation orientation = {})
{
    _OLMO_MEDIA_INFO info {};
    info.outputFormat = std::uint32_t(format);
    info.frameRate = 10;
    info.captureWidth = capture.width;
    info.captureHeight = capture.height;
    info.outputWidth = output.width;
    info.outputHeight = output.height;
    info.flipCode1 = orientation.flip1;
    info.rotateCode1 = orientation.rotate1;
    info.flipCode2 = orientation.flip2;
    info.rotateCode2 = orientation.rotate2;
    return info;
}

// A frame that differs in every row, column and channel, and from frame to frame.
inline cv::Mat PatternFrame(cv::Size size, int index)
{
    cv::Mat frame(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            frame.at<cv::Vec3b>(y, x)
                = cv::Vec3b(uchar(x * 255 / size.width), uchar(y * 255 / size.height),
                    uchar((x / 16 + y / 16 + index * 3) % 2 * 200 + index * 10));
        }
    }
    return frame;
}

inline void Orient(cv::Mat& frame, int flip, int rotate)
{
    if (flip >= -1)
        cv::flip(frame, frame, flip);
    else if (rotate >= 0)
        cv::rotate(frame.clone(), frame, rotate);
}

// What the camera must hand over for one BGR frame read by OpenCV.
inline std::vector<unsigned char> Expected(cv::Mat frame, const _OLMO_MEDIA_INFO& info)
{
    const cv::Size output(info.outputWidth, info.outputHeight);
    if (frame.size() != output)
        cv::resize(frame.clone(), frame, output, 0, 0, cv::INTER_CUBIC);
    Orient(frame, info.flipCode1, info.rotateCode1);
    Orient(frame, info.flipCode2, info.rotateCode2);
    cv::Mat converted;
    switch (info.outputFormat) {
    case PixelFormat::ARGB32:
        cv::cvtColor(frame, converted, cv::COLOR_BGR2BGRA);
        break;
    case PixelFormat::RGB24:
        cv::cvtColor(frame, converted, cv::COLOR_BGR2RGB);
        break;
    case PixelFormat::RGB555:
        cv::cvtColor(frame, converted, cv::COLOR_BGR2BGR555);
        break;
    default:
        cv::cvtColor(frame, converted, cv::COLOR_BGR2GRAY);
        break;
    }
    return std::vector<unsigned char>(
        converted.data, converted.data + converted.total() * converted.elemSize());
}

} // namespace CameraTestSupport
