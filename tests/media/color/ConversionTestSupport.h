/*
 * Supplies repeatable random input for the colour conversion tests and works out, from a format
 * number, how many bytes source frames and destination pixels take.
 */
#pragma once

#include "GuardedBuffer.h"
#include "media/color/ColorFormatConversion.h"

#include <opencv2/core.hpp>
#include <vector>

namespace ConversionTest {

using Bytes = std::vector<unsigned char>;

inline Bytes RandomBytes(size_t count, unsigned seed)
{
    Bytes bytes(count);
    cv::Mat view(1, int(count), CV_8UC1, bytes.data());
    // The matrix wraps the vector's memory, so filling it fills the vector; the upper bound is
    // exclusive, giving values 0 to 255.
    cv::RNG(seed).fill(view, cv::RNG::UNIFORM, 0, 256);
    return bytes;
}

// Bytes one width x height source frame of a format occupies.
inline long long SourceFrameBytes(int format, long long width, long long height)
{
    switch (format) {
    case 1:
        return 4 * width * height;
    case 4:
    case 17:
        return 3 * width * height;
    case 5:
    case 6:
    case 20:
    case 21:
        return 2 * width * height;
    case 18:
    case 19:
    case 22:
        // Multiplying before halving keeps the division last: 64 x 48 gives 4608.
        return width * height * 3 / 2;
    default:
        return width * height;
    }
}

inline int DestinationBytesPerPixel(int format)
{
    switch (format) {
    case 1:
        return 4;
    case 4:
        return 3;
    case 6:
        return 2;
    default:
        return 1;
    }
}

} // namespace ConversionTest
