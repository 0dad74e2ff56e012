// Fuzz target: one call of an image export per input. The first 8 bytes choose the call, its
// codes and its sizes; the rest is the source frame, handed over with exactly its own size.
// The converter gets the destination size from the input too; the image functions, which take
// no sizes, get frames of exactly the bytes they read (width x height x channels, or the whole
// frame of edge detection's frame rule), and only when the input holds that many. Every buffer is a
// heap block of its exact size, so AddressSanitizer stops at the first byte touched outside it
// (OpenCV's copies go through its memcpy interceptors).

#include "media/color/ColorFormatConversion.h"
#include "media/image/FrameReading.h"
#include "media/image/ImageOperations.h"
#include "media/image/PixelFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<uint8_t[]> Block(size_t bytes)
{
    return std::unique_ptr<uint8_t[]>(new uint8_t[bytes ? bytes : 1]);
}

// A small signed dimension, mostly positive: -2 ... 61.
int Dimension(uint8_t byte)
{
    return int(byte % 64) - 2;
}

void Convert(const uint8_t* header, const uint8_t* frame, size_t frameBytes)
{
    const int dstFormat = int(int8_t(header[1])) % 32;
    const int srcFormat = int(int8_t(header[2])) % 32;
    const int dstSize = int(header[5] | header[6] << 8);
    auto source = Block(frameBytes);
    std::memcpy(source.get(), frame, frameBytes);
    auto destination = Block(size_t(dstSize));
    SimOLMO_ColorFormatConversion(destination.get(), dstSize, dstFormat, source.get(),
        int(frameBytes), srcFormat, Dimension(header[3]), Dimension(header[4]),
        (header[7] & 1) != 0);
}

void ImageOperation(int operation, const uint8_t* header, const uint8_t* frame, size_t frameBytes)
{
    const int width = Dimension(header[3]), height = Dimension(header[4]);
    const int code = int(int8_t(header[7]));
    const int format = int(header[2] % 32);
    const int channels = operation <= 3 ? 1 + header[1] % 4 : PixelFormat::ChannelCount(format);
    // Edge detection reads a frame by the frame rule (planar frames with their chroma, unknown
    // codes as four channels); the others by the channel count.
    const std::int64_t edgeBytes = FrameReading::FrameBytes(width, height, format);
    const size_t bytes = operation == 4
        ? size_t(edgeBytes > 0 ? edgeBytes : 0)
        : size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * size_t(std::max(channels, 0));
    if (width < 1 || height < 1 || bytes == 0 || bytes > frameBytes)
        return;
    auto source = Block(bytes);
    std::memcpy(source.get(), frame, bytes);
    const int width2 = Dimension(header[5]), height2 = Dimension(header[6]);
    switch (operation) {
    case 1: {
        auto destination
            = Block(size_t(width2 > 0 && height2 > 0 ? width2 * height2 * channels : 0));
        SimOLMO_ResizeImage(
            source.get(), width, height, destination.get(), width2, height2, channels, code % 8);
        break;
    }
    case 2:
        SimOLMO_FlipImage(source.get(), width, height, channels, code);
        break;
    case 3:
        SimOLMO_RotateImage(source.get(), width, height, channels, code % 4);
        break;
    case 4: {
        auto destination = Block(bytes);
        SimOLMO_ImgEdgeDetect(destination.get(), source.get(), width, height, format, code);
        break;
    }
    default: {
        const int kernelSize = 1 + header[5] % 7;
        float kernel[49];
        for (int i = 0; i < 49; ++i)
            kernel[i] = float(int(header[i % 8]) - 128) / 64.0f;
        auto destination = Block(bytes);
        SimOLMO_ImgCustomFilter(
            destination.get(), source.get(), width, height, format, kernel, kernelSize);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const int operation = data[0] % 6;
    if (operation == 0)
        Convert(data, data + 8, size - 8);
    else
        ImageOperation(operation, data, data + 8, size - 8);
    return 0;
}
