/*
 * Converts one frame in a single call without keeping state. Convert checks the arguments and asks
 * ConversionTable for a step, then either makes a bounded raw copy or compares both frame sizes
 * with the buffers and lets Run carry out the step. Run relies on those checks and does not repeat
 * them.
 */
#include "media/color/ColorFormatConversion.h"

#include "media/OlmoExportEdge.h"
#include "media/color/ConversionTable.h"
#include "media/color/Yuv444.h"
#include "media/image/FrameGeometry.h"
#include "media/image/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <opencv2/imgproc.hpp>
#include <vector>

using ConversionTable::Operation;

namespace {

int RawCopy(void* dst, int dstSize, const void* src, int srcSize)
{
    // Both sizes are at least 1 here, so the cast to size_t cannot wrap. A 100-byte source and a
    // 64-byte destination copy 64 bytes.
    const int count = std::min(srcSize, dstSize);
    std::memmove(dst, src, size_t(count));
    return count;
}

// The source frame as OpenCV reads it: planar 4:2:0 formats as one plane of height * 3/2 rows
// of single bytes, every other format as height rows of its own pixels.
cv::Mat WrapSource(const void* src, int srcFormat, int width, int height)
{
    using namespace PixelFormat;
    // 480 rows of pixels become 720 rows of bytes. Halving first loses nothing, since SourceBytes
    // has already refused odd heights.
    if (srcFormat == YUV420P || srcFormat == YV12 || srcFormat == NV12)
        return FrameGeometry::Wrap(src, height / 2 * 3, width, 1);
    return FrameGeometry::Wrap(src, height, width, ChannelCount(srcFormat));
}

// The own arithmetic reads pixel by pixel, so a source sharing memory with the destination is
// copied first.
void ConvertYuv444(
    void* dst, int dstFormat, const void* src, std::int64_t pixels, std::int64_t frameBytes)
{
    const auto* source = static_cast<const unsigned char*>(src);
    std::vector<unsigned char> copy;
    // The spans differ: the source takes 3 bytes per pixel, the destination frameBytes in its own
    // format.
    if (FrameGeometry::Overlap(src, pixels * 3, dst, frameBytes)) {
        copy.assign(source, source + pixels * 3);
        source = copy.data();
    }
    Yuv444::Convert(static_cast<unsigned char*>(dst), dstFormat, source, pixels);
}

void Run(const ConversionTable::Step& step, void* dst, int bytesPerPixel, int dstFormat,
    const void* src, int srcFormat, int width, int height, std::int64_t frameBytes)
{
    // Table entries with Copy have equal source and destination formats, so frameBytes is the
    // length of both frames.
    if (step.operation == Operation::Copy) {
        std::memmove(dst, src, size_t(frameBytes));
        return;
    }
    if (step.operation == Operation::Yuv444) {
        ConvertYuv444(dst, dstFormat, src, std::int64_t(width) * height, frameBytes);
        return;
    }
    const cv::Mat source
        = FrameGeometry::Detached(WrapSource(src, srcFormat, width, height), dst, frameBytes);
    cv::Mat destination = FrameGeometry::Wrap(dst, height, width, bytesPerPixel);
    // The scratch image keeps the channel order that step.code produces, while the second
    // conversion is fixed and reads channel 0 as blue.
    if (step.operation == Operation::TwoSteps) {
        cv::Mat bgr;
        cv::cvtColor(source, bgr, step.code);
        cv::cvtColor(bgr, destination, cv::COLOR_BGR2BGR555);
    } else {
        cv::cvtColor(source, destination, step.code);
    }
    // cvtColor reallocates its output when size or type does not match, so the result may not be
    // in dst yet.
    FrameGeometry::LandIn(destination, dst);
}

int Convert(void* dst, int dstSize, int dstFormat, const void* src, int srcSize, int srcFormat,
    int width, int height, bool swapRedBlue)
{
    if (dstSize < 1 || srcSize < 1 || !dst || !src)
        return 0;
    // Decided before any geometry is computed: a raw copy ignores width and height.
    const int bytesPerPixel = ConversionTable::DestinationBytesPerPixel(dstFormat);
    if (bytesPerPixel == 0)
        return RawCopy(dst, dstSize, src, srcSize);
    const ConversionTable::Step step = ConversionTable::Lookup(srcFormat, dstFormat, swapRedBlue);
    if (step.operation == Operation::RawCopy)
        return RawCopy(dst, dstSize, src, srcSize);
    // A frame that does not fit the sizes given is refused whole rather than cut short.
    const std::int64_t frameBytes = FrameGeometry::PackedBytes(width, height, bytesPerPixel);
    const std::int64_t sourceBytes
        = ConversionTable::SourceBytes(srcFormat, dstFormat, width, height);
    // A negative count means the shape was refused. A 640 x 480 YUV420P frame going to RGB24 needs
    // 460800 source bytes and 921600 destination bytes.
    if (frameBytes < 0 || sourceBytes < 0 || frameBytes > dstSize || sourceBytes > srcSize)
        return 0;
    Run(step, dst, bytesPerPixel, dstFormat, src, srcFormat, width, height, frameBytes);
    // The cast is lossless because frameBytes is at most dstSize, an int.
    return int(frameBytes);
}

} // namespace

extern "C" int SimOLMO_ColorFormatConversion(void* dst, int dstSize, int dstFormat, const void* src,
    int srcSize, int srcFormat, int width, int height, bool swapRedBlue)
{
    return OlmoExportEdge::Call(0, [&] {
        return Convert(
            dst, dstSize, dstFormat, src, srcSize, srcFormat, width, height, swapRedBlue);
    });
}
