/*
 * Checks frame sizes and wraps raw caller memory as OpenCV images, so that an operation can write
 * straight into the caller's buffer. A source is detached before the operation if it overlaps the
 * destination, and the result is landed afterwards.
 */
#include "media/image/FrameGeometry.h"

#include <climits>

namespace FrameGeometry {

std::int64_t PackedBytes(int width, int height, int bytesPerPixel)
{
    if (width < 1 || height < 1 || bytesPerPixel < 1)
        return -1;
    // Widened before multiplying: 40000 x 20000 x 4 becomes 3200000000 and is refused, where int
    // would overflow.
    const std::int64_t bytes = std::int64_t(width) * height * bytesPerPixel;
    return bytes > INT_MAX ? -1 : bytes;
}

bool Overlap(const void* a, std::int64_t aBytes, const void* b, std::int64_t bBytes)
{
    const auto start1 = reinterpret_cast<std::uintptr_t>(a);
    const auto start2 = reinterpret_cast<std::uintptr_t>(b);
    // The ranges are half-open, so buffers that merely touch do not overlap.
    return start1 < start2 + std::uintptr_t(bBytes) && start2 < start1 + std::uintptr_t(aBytes);
}

cv::Mat Wrap(const void* bytes, int rows, int cols, int channels)
{
    // OpenCV's header takes a mutable pointer; read-only sources are only ever read.
    return cv::Mat(rows, cols, CV_8UC(channels), const_cast<void*>(bytes));
}

cv::Mat Detached(const cv::Mat& source, const void* destination, std::int64_t destinationBytes)
{
    const std::int64_t sourceBytes = std::int64_t(source.total() * source.elemSize());
    if (Overlap(source.data, sourceBytes, destination, destinationBytes))
        return source.clone();
    return source;
}

void LandIn(const cv::Mat& result, void* buffer)
{
    if (result.data != buffer)
        result.copyTo(Wrap(buffer, result.rows, result.cols, result.channels()));
}

} // namespace FrameGeometry
