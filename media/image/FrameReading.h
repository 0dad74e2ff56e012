#pragma once
// Internal to the multimedia library: how edge detection, the two trackers and the stereo depth
// map read a frame given by its pixel-format code, and how it turns grey.
//
// A format whose pixels are smaller than four bytes keeps its own size (reading it as four
// channels would run past the caller's frame): 3 bytes for 4, 7, 11, 14 and 17, 2 for 5, 6, 12,
// 13, 20, 21 and 29, 1 for Y8. The planar 4:2:0 formats 18, 19, 22 and 23 are read as their luma
// plane (one byte per pixel), which is followed in memory by the chroma. Every other code, the
// 4-byte formats and the codes with no layout known here alike, is read as four channels.

#include <cstdint>
#include <opencv2/core.hpp>

namespace FrameReading {

// Channels of the image a frame is wrapped as: its bytes per pixel, or 1 (the luma plane) for
// a planar 4:2:0 frame.
int Channels(int pixelFormat);
bool IsPlanar420(int pixelFormat);

// Bytes of a whole width x height frame, chroma planes included; -1 when a dimension is not
// positive, the count does not fit an int, or a planar 4:2:0 frame has an odd width or height.
std::int64_t FrameBytes(int width, int height, int pixelFormat);

// `frame` (wrapped with Channels(pixelFormat) channels) in grey. Y8 and the luma plane of a
// planar frame are the grey image already: `grey` then shares `frame`'s bytes. A frame read as
// four channels turns grey with `fourChannelConversion` (cv::COLOR_BGRA2GRAY for edge detection
// and the depth map, cv::COLOR_RGBA2GRAY for the trackers).
void ToGrey(const cv::Mat& frame, int pixelFormat, cv::Mat& grey, int fourChannelConversion);

} // namespace FrameReading
