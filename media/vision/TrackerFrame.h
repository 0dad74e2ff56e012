#pragma once
// Internal to the multimedia library: how the two trackers read their caller's frames.

#include <cstdint>
#include <opencv2/core.hpp>

namespace TrackerFrame {

// A tracker frame is read by the library's frame rule (media/image/FrameReading.h): its own
// bytes per pixel, the luma plane of a planar 4:2:0 frame, or four channels.

// The frame in grey: Y8 and the luma plane copied, the other formats by the library's grey
// rule, except that the trackers read frames of four channels with red first (COLOR_RGBA2GRAY).
void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey);

// The frame a tracker draws into: the whole `in` frame (chroma planes included) moved into
// `out` unless both are the same buffer (they may overlap), wrapped without a copy; a planar
// frame is wrapped as its luma plane. The caller has checked the size and format when the
// tracker was made.
cv::Mat OutputFrame(
    const std::uint8_t* in, std::uint8_t* out, int width, int height, int pixelFormat);

} // namespace TrackerFrame
