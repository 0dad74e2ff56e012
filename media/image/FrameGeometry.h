#pragma once
// Internal to the multimedia library: size checks shared by the image functions and the
// converter, so that no call reads or writes past the frames its caller described.

#include <cstddef>
#include <cstdint>
#include <opencv2/core.hpp>

namespace FrameGeometry {

// Bytes of a tightly packed width x height frame of `bytesPerPixel` bytes, or -1 when a
// dimension is not positive or the count does not fit the int sizes callers pass.
std::int64_t PackedBytes(int width, int height, int bytesPerPixel);

// True when the byte ranges [a, a + aBytes) and [b, b + bBytes) share memory.
bool Overlap(const void* a, std::int64_t aBytes, const void* b, std::int64_t bBytes);

// The caller's bytes as an image of `rows` x `cols` with `channels` 8-bit channels, wrapped
// without copying.
cv::Mat Wrap(const void* bytes, int rows, int cols, int channels);

// `source`, or a private copy of it when it shares memory with the destination range, so an
// operation never reads bytes it has already overwritten.
cv::Mat Detached(const cv::Mat& source, const void* destination, std::int64_t destinationBytes);

// Leaves `result` in the caller's buffer: OpenCV writes into a wrapped destination in place
// when its size and type match, and this copies only if it ever did not.
void LandIn(const cv::Mat& result, void* buffer);

} // namespace FrameGeometry
