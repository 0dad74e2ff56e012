#pragma once
// Internal to the multimedia library: how the two trackers read their caller's frames.

#include <cstdint>
#include <opencv2/core.hpp>

namespace TrackerFrame {

// Channels of a tracker frame in this pixel format; 0 for formats that are no packed frame,
// which the trackers refuse.
int Channels(int pixelFormat);

// The frame in grey: Y8 copied, the other formats by the library's grey table, except that the
// trackers read every 4-byte format with red first (COLOR_RGBA2GRAY).
void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey);

// The frame a tracker draws into: the packed `in` frame moved into `out` unless both are the
// same buffer (they may overlap), wrapped without a copy. The caller has checked the size and
// format when the tracker was made.
cv::Mat OutputFrame(
    const std::uint8_t* in, std::uint8_t* out, int width, int height, int pixelFormat);

} // namespace TrackerFrame
