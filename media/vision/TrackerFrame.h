#pragma once
// Internal to the multimedia library: how the two trackers read their caller's frames.

#include <opencv2/core.hpp>

namespace TrackerFrame {

// Channels of a tracker frame in this pixel format; 0 for formats that are no packed frame,
// which the trackers refuse.
int Channels(int pixelFormat);

// The frame in grey: Y8 copied, the other formats by the library's grey table, except that the
// trackers read every 4-byte format with red first (COLOR_RGBA2GRAY).
void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey);

} // namespace TrackerFrame
