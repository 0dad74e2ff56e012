/*
 * Resizes, flips, rotates, edge-detects and filters raw frames through OpenCV, behind a set of C
 * functions. Each exported function passes its arguments to a helper inside OlmoExportEdge::Call.
 * The helper checks pointers and sizes first and returns without writing if a check fails, then
 * wraps the caller's bytes without copying. Operations with separate source and destination
 * buffers detach an overlapping source, while flip and rotate work on a single buffer.
 */
#include "media/image/ImageOperations.h"

#include "media/OlmoExportEdge.h"
#include "media/image/FrameGeometry.h"
#include "media/image/FrameReading.h"
#include "media/image/PixelFormat.h"

#include <cstring>
#include <opencv2/imgproc.hpp>

using FrameGeometry::LandIn;
using FrameGeometry::PackedBytes;
using FrameGeometry::Wrap;

namespace {

bool ValidChannels(int channels)
{
    return channels >= 1 && channels <= 4;
}

void Resize(const void* src, int srcWidth, int srcHeight, void* dst, int dstWidth, int dstHeight,
    int channels, int interpolation)
{
    const std::int64_t srcBytes = PackedBytes(srcWidth, srcHeight, channels);
    const std::int64_t dstBytes = PackedBytes(dstWidth, dstHeight, channels);
    if (!src || !dst || !ValidChannels(channels) || srcBytes < 0 || dstBytes < 0)
        return;
    // Equal sizes need no interpolation, so the mode is ignored here. The copy has to be memmove
    // because the two buffers may overlap.
    if (srcWidth == dstWidth && srcHeight == dstHeight) {
        std::memmove(dst, src, size_t(srcBytes));
        return;
    }
    const cv::Mat source
        = FrameGeometry::Detached(Wrap(src, srcHeight, srcWidth, channels), dst, dstBytes);
    // Size and type already match what the resize produces, so OpenCV writes into the caller's
    // memory instead of allocating.
    cv::Mat destination = Wrap(dst, dstHeight, dstWidth, channels);
    cv::resize(source, destination, cv::Size(dstWidth, dstHeight), 0, 0, interpolation);
    LandIn(destination, dst);
}

void Flip(void* buffer, int width, int height, int channels, int flipCode)
{
    if (!buffer || !ValidChannels(channels) || PackedBytes(width, height, channels) < 0)
        return;
    cv::Mat image = Wrap(buffer, height, width, channels);
    cv::flip(image, image, flipCode);
    LandIn(image, buffer);
}

void Rotate(void* buffer, int width, int height, int channels, int rotateCode)
{
    if (!buffer || !ValidChannels(channels) || PackedBytes(width, height, channels) < 0)
        return;
    // An unknown code leaves the buffer as it was.
    if (rotateCode != cv::ROTATE_90_CLOCKWISE && rotateCode != cv::ROTATE_180
        && rotateCode != cv::ROTATE_90_COUNTERCLOCKWISE)
        return;
    // A quarter turn changes the image's shape, so OpenCV would put it in new memory: turn
    // into a scratch image and lay the result over the caller's bytes.
    cv::Mat turned;
    cv::rotate(Wrap(buffer, height, width, channels), turned, rotateCode);
    // The pixel count stays the same, so the result fits: a frame 4 wide and 2 high becomes 2 wide
    // and 4 high, still 8 pixels. After a quarter turn the caller must read the buffer with width
    // and height swapped.
    turned.copyTo(Wrap(buffer, turned.rows, turned.cols, channels));
}

// The frame's channels and bytes for a pixel-format code, or false for codes that are no
// packed frame.
bool PackedFrame(int width, int height, int pixelFormat, int& channels, std::int64_t& bytes)
{
    channels = PixelFormat::ChannelCount(pixelFormat);
    // A channel count of 0 makes this -1, so such codes fail the test below.
    bytes = PackedBytes(width, height, channels);
    return channels > 0 && bytes > 0;
}

void EdgeDetect(void* dst, const void* src, int width, int height, int pixelFormat, int threshold)
{
    // Counts the chroma planes too, so the overlap test below covers everything that is written to
    // the destination.
    const std::int64_t bytes = FrameReading::FrameBytes(width, height, pixelFormat);
    if (!dst || !src || bytes < 0)
        return;
    const int channels = FrameReading::Channels(pixelFormat);
    // A planar frame is read as its luma plane; the source's chroma is not needed.
    const cv::Mat source = FrameGeometry::Detached(Wrap(src, height, width, channels), dst, bytes);
    cv::Mat grey;
    FrameReading::ToGrey(source, pixelFormat, grey, cv::COLOR_BGRA2GRAY);
    cv::Mat edges;
    // The blur goes into a new image because `grey` may share the source's bytes (Y8 and planar
    // frames), and the source pixels are still needed for the masked copy.
    cv::blur(grey, edges, cv::Size(3, 3));
    // The upper threshold is three times the lower one; formed in double so that no int
    // overflows.
    cv::Canny(edges, edges, threshold, 3.0 * threshold, 3, false);
    cv::Mat destination = Wrap(dst, height, width, channels);
    // The masked copy writes only where an edge was found, so the rest must be cleared first. This
    // is also why the source may not share memory with the destination. In four-channel frames the
    // fourth byte becomes 0 away from edges.
    destination.setTo(cv::Scalar::all(0));
    source.copyTo(destination, edges);
    LandIn(destination, dst);
    if (FrameReading::IsPlanar420(pixelFormat)) {
        // Neutral chroma: the edge pixels' brightness on black.
        auto* chroma = static_cast<std::uint8_t*>(dst) + std::int64_t(width) * height;
        // For 640 x 480 the frame has 460800 bytes, of which 307200 are luma, so 153600 chroma
        // bytes are set.
        std::memset(chroma, 128, size_t(bytes - std::int64_t(width) * height));
    }
}

void CustomFilter(void* dst, const void* src, int width, int height, int pixelFormat,
    const float* kernel, int kernelSize)
{
    int channels = 0;
    std::int64_t bytes = 0;
    // The size helper is reused to keep the number of kernel weights within int.
    if (!dst || !src || !kernel || kernelSize < 1 || PackedBytes(kernelSize, kernelSize, 1) < 0
        || !PackedFrame(width, height, pixelFormat, channels, bytes))
        return;
    const cv::Mat source = FrameGeometry::Detached(Wrap(src, height, width, channels), dst, bytes);
    // The weights are read in place, row by row, so the caller must supply kernelSize x kernelSize
    // floats.
    const cv::Mat weights(kernelSize, kernelSize, CV_32FC1, const_cast<float*>(kernel));
    cv::Mat destination = Wrap(dst, height, width, channels);
    // Depth -1 keeps 8-bit channels, with results saturated to 0 ... 255. The anchor (-1, -1) is
    // the kernel's centre, and the kernel is applied without being mirrored.
    cv::filter2D(source, destination, -1, weights, cv::Point(-1, -1), 0, cv::BORDER_DEFAULT);
    LandIn(destination, dst);
}

} // namespace

extern "C" {

void SimOLMO_ResizeImage(const void* src, int srcWidth, int srcHeight, void* dst, int dstWidth,
    int dstHeight, int channels, int interpolation)
{
    OlmoExportEdge::Call([&] {
        Resize(src, srcWidth, srcHeight, dst, dstWidth, dstHeight, channels, interpolation);
    });
}

void SimOLMO_FlipImage(void* buffer, int width, int height, int channels, int flipCode)
{
    OlmoExportEdge::Call([&] { Flip(buffer, width, height, channels, flipCode); });
}

void SimOLMO_RotateImage(void* buffer, int width, int height, int channels, int rotateCode)
{
    OlmoExportEdge::Call([&] { Rotate(buffer, width, height, channels, rotateCode); });
}

void SimOLMO_ImgEdgeDetect(
    void* dst, const void* src, int width, int height, int pixelFormat, int threshold)
{
    OlmoExportEdge::Call([&] { EdgeDetect(dst, src, width, height, pixelFormat, threshold); });
}

void SimOLMO_ImgCustomFilter(void* dst, const void* src, int width, int height, int pixelFormat,
    const float* kernel, int kernelSize)
{
    OlmoExportEdge::Call(
        [&] { CustomFilter(dst, src, width, height, pixelFormat, kernel, kernelSize); });
}

} // extern "C"
