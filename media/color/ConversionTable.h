#pragma once
// Internal to the multimedia library: which operation converts one source format into one
// destination format, with the swap flag clear or set.

#include <cstdint>

namespace ConversionTable {

enum class Operation {
    Copy, // the frame's bytes unchanged
    Convert, // one cv::cvtColor with `code`
    TwoSteps, // `code` into a 3-channel scratch image, then COLOR_BGR2BGR555
    Yuv444, // the library's own arithmetic
    RawCopy, // min(source size, destination size) bytes, no frame geometry
};

struct Step
{
    Operation operation;
    int code;
};

// Bytes per pixel of a destination format, 0 for codes the converter does not write.
int DestinationBytesPerPixel(int dstFormat);

// The step for a destination the converter writes (DestinationBytesPerPixel above 0).
Step Lookup(int srcFormat, int dstFormat, bool swapRedBlue);

// Bytes a width x height source frame of this format needs, or -1 when the format cannot hold
// a frame of that shape (a 4:2:2 source made colour needs an even width, a 4:2:0 source an
// even width and height) or the count exceeds an int.
std::int64_t SourceBytes(int srcFormat, int dstFormat, int width, int height);

} // namespace ConversionTable
