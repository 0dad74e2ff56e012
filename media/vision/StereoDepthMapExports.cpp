#include "media/vision/StereoDepthMapExports.h"

#include "media/OlmoExportEdge.h"
#include "media/OlmoReport.h"
#include "media/image/FrameGeometry.h"
#include "media/image/FrameReading.h"
#include "media/vision/StereoDepthMap.h"

#include <memory>
#include <opencv2/imgproc.hpp>

namespace {

using FrameGeometry::Wrap;

StereoDepthMap* Create(int width, int height, int pixelFormat)
{
    if (FrameReading::FrameBytes(width, height, pixelFormat) < 0) {
        OlmoReport::Warning("Stereo depth map: frame size or format refused");
        return nullptr;
    }
    auto map = std::make_unique<StereoDepthMap>(width, height, pixelFormat);
    map->Init();
    return map.release();
}

cv::Mat Grey(const std::uint8_t* frame, const StereoDepthMap& map)
{
    const int channels = FrameReading::Channels(map.pixelFormat());
    const cv::Mat image = Wrap(frame, map.height(), map.width(), channels);
    cv::Mat grey;
    FrameReading::ToGrey(image, map.pixelFormat(), grey, cv::COLOR_BGRA2GRAY);
    return grey;
}

void Process(
    StereoDepthMap* map, const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* output)
{
    if (!map || !left || !right || !output)
        return;
    cv::Mat leftGrey = Grey(left, *map);
    cv::Mat rightGrey = Grey(right, *map);
    // The matcher has read both frames before the output is written, so an output that shares
    // memory with a frame is safe; a refused pair throws before anything is written.
    cv::Mat depth = Wrap(output, map->height(), map->width(), 1);
    map->ProcessFrame(leftGrey, rightGrey, depth);
    FrameGeometry::LandIn(depth, output);
}

} // namespace

extern "C" {

StereoDepthMap* StereoDepthMapInit(int width, int height, int pixelFormat)
{
    return OlmoExportEdge::Call<StereoDepthMap*>(
        nullptr, [&] { return Create(width, height, pixelFormat); });
}

void StereoDepthMapProcess(StereoDepthMap* handle, const std::uint8_t* left,
    const std::uint8_t* right, std::uint8_t* output)
{
    OlmoExportEdge::Call([&] { Process(handle, left, right, output); });
}

void StereoDepthMapClear(StereoDepthMap* handle)
{
    OlmoExportEdge::Call([&] { delete handle; });
}

} // extern "C"
