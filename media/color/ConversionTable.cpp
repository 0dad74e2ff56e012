/*
 * Chooses the conversion for a pair of formats from a constant table, with a row per source and a
 * cell per destination. Lookup maps the destination to a column, finds the source's row and lets
 * the swap flag pick one of the cell's two steps; a pair without an entry becomes a raw copy. The
 * size functions give the caller what it needs to check its buffers before it runs the step.
 */
#include "media/color/ConversionTable.h"

#include "media/image/FrameGeometry.h"
#include "media/image/PixelFormat.h"

#include <opencv2/imgproc.hpp>

namespace ConversionTable {

namespace {

using namespace PixelFormat;

// The steps for one pair of formats: clear applies when swapRedBlue is false, set when it is true.
// Where the flag makes no difference, both hold the same step.
struct Cell
{
    Step clear;
    Step set;
};

// One source format: its cells for the destinations ARGB32, RGB24, RGB555 and Y8.
struct Row
{
    int source;
    Cell cells[4];
};

// The code 0 in these three steps is only a filler, as the converter handles them without reading
// it.
constexpr Step kCopy { Operation::Copy, 0 };
constexpr Step kRaw { Operation::RawCopy, 0 };
constexpr Step kOwn { Operation::Yuv444, 0 };
constexpr Cell kCopyCell { kCopy, kCopy };
constexpr Cell kRawCell { kRaw, kRaw };
constexpr Cell kOwnCell { kOwn, kOwn };

constexpr Step Cvt(int code)
{
    return { Operation::Convert, code };
}

constexpr Cell Pair(int clear, int set)
{
    return { Cvt(clear), Cvt(set) };
}

// Serves grey output where red and blue need no exchange, such as YUV sources, whose grey value is
// the luma itself.
constexpr Cell Both(int code)
{
    return { Cvt(code), Cvt(code) };
}

// Only the first conversion's code is stored. The set code yields RGB, which the fixed BGR to 555
// conversion then reads as BGR, and that exchanges red and blue.
constexpr Cell TwoSteps(int clear, int set)
{
    return { { Operation::TwoSteps, clear }, { Operation::TwoSteps, set } };
}

// RGB24 to RGB24: the bytes unchanged, or red and blue exchanged when the flag is set.
constexpr Cell kRgb24Copy { kCopy, Cvt(cv::COLOR_BGR2RGB) };

// clang-format off
constexpr Row kRows[] = {
    { ARGB32, { kCopyCell,
                Pair(cv::COLOR_BGRA2BGR, cv::COLOR_BGRA2RGB),
                Pair(cv::COLOR_BGRA2BGR555, cv::COLOR_RGBA2BGR555),
                Pair(cv::COLOR_BGRA2GRAY, cv::COLOR_RGBA2GRAY) } },
    { RGB24, { Pair(cv::COLOR_BGR2BGRA, cv::COLOR_BGR2RGBA),
               kRgb24Copy,
               Pair(cv::COLOR_BGR2BGR555, cv::COLOR_RGB2BGR555),
               Pair(cv::COLOR_BGR2GRAY, cv::COLOR_RGB2GRAY) } },
    { RGB565, { Pair(cv::COLOR_BGR5652BGRA, cv::COLOR_BGR5652RGBA),
                Pair(cv::COLOR_BGR5652BGR, cv::COLOR_BGR5652RGB),
                kRawCell,
                kRawCell } },
    { RGB555, { Pair(cv::COLOR_BGR5552BGRA, cv::COLOR_BGR5552RGBA),
                Pair(cv::COLOR_BGR5552BGR, cv::COLOR_BGR5552RGB),
                kCopyCell,
                Both(cv::COLOR_BGR5552GRAY) } },
    { YUV444, { kOwnCell, kOwnCell, kOwnCell, kOwnCell } },
    { YUV420P, { Pair(cv::COLOR_YUV2BGRA_I420, cv::COLOR_YUV2RGBA_I420),
                 Pair(cv::COLOR_YUV2RGB_I420, cv::COLOR_YUV2BGR_I420),
                 TwoSteps(cv::COLOR_YUV2BGR_I420, cv::COLOR_YUV2RGB_I420),
                 Both(cv::COLOR_YUV2GRAY_420) } },
    { YV12, { Pair(cv::COLOR_YUV2BGRA_YV12, cv::COLOR_YUV2RGBA_YV12),
              Pair(cv::COLOR_YUV2RGB_YV12, cv::COLOR_YUV2BGR_YV12),
              TwoSteps(cv::COLOR_YUV2BGR_YV12, cv::COLOR_YUV2RGB_YV12),
              Both(cv::COLOR_YUV2GRAY_420) } },
    { UYVY, { Pair(cv::COLOR_YUV2BGRA_UYVY, cv::COLOR_YUV2RGBA_UYVY),
              Pair(cv::COLOR_YUV2RGB_UYVY, cv::COLOR_YUV2BGR_UYVY),
              TwoSteps(cv::COLOR_YUV2BGR_UYVY, cv::COLOR_YUV2RGB_UYVY),
              Both(cv::COLOR_YUV2GRAY_UYVY) } },
    { YUYV, { Pair(cv::COLOR_YUV2BGRA_YUY2, cv::COLOR_YUV2RGBA_YUY2),
              Pair(cv::COLOR_YUV2RGB_YUY2, cv::COLOR_YUV2BGR_YUY2),
              TwoSteps(cv::COLOR_YUV2BGR_YUY2, cv::COLOR_YUV2RGB_YUY2),
              Both(cv::COLOR_YUV2GRAY_YUY2) } },
    { NV12, { Pair(cv::COLOR_YUV2BGRA_NV12, cv::COLOR_YUV2RGBA_NV12),
              Pair(cv::COLOR_YUV2RGB_NV12, cv::COLOR_YUV2BGR_NV12),
              TwoSteps(cv::COLOR_YUV2BGR_NV12, cv::COLOR_YUV2RGB_NV12),
              Both(cv::COLOR_YUV2GRAY_NV12) } },
    { Y8, { kRawCell, kRawCell, kRawCell, kCopyCell } },
};
// clang-format on

int DestinationColumn(int dstFormat)
{
    // These numbers index Row::cells, so they must keep the order in which the rows of kRows list
    // their cells.
    switch (dstFormat) {
    case ARGB32:
        return 0;
    case RGB24:
        return 1;
    case RGB555:
        return 2;
    case Y8:
        return 3;
    default:
        return -1;
    }
}

// WrapSource tests the same three formats. The two lists must agree, or a frame would be measured
// with one layout and read with another.
bool Planar420(int format)
{
    return format == YUV420P || format == YV12 || format == NV12;
}

// Two neighbouring pixels share one pair of chroma samples in these formats.
bool Packed422(int format)
{
    return format == UYVY || format == YUYV;
}

} // namespace

int DestinationBytesPerPixel(int dstFormat)
{
    // Must cover the same codes as DestinationColumn: a code known only here would get a raw copy
    // from Lookup, one known only there would not reach Lookup.
    switch (dstFormat) {
    case ARGB32:
        return 4;
    case RGB24:
        return 3;
    case RGB555:
        return 2;
    case Y8:
        return 1;
    default:
        return 0;
    }
}

Step Lookup(int srcFormat, int dstFormat, bool swapRedBlue)
{
    const int column = DestinationColumn(dstFormat);
    // Returns before the loop, because -1 must not be used as an index into the cells.
    if (column < 0)
        return kRaw;
    for (const Row& row : kRows) {
        if (row.source == srcFormat)
            return swapRedBlue ? row.cells[column].set : row.cells[column].clear;
    }
    // The source format has no row, so there is no known layout to convert from.
    return kRaw;
}

std::int64_t SourceBytes(int srcFormat, int dstFormat, int width, int height)
{
    if (Planar420(srcFormat)) {
        // Chroma covers 2 x 2 pixel blocks, so both sides must be even. A 4 x 6 frame then has 9
        // rows of 4 bytes, 36 in all.
        if (width % 2 != 0 || height % 2 != 0)
            return -1;
        // One plane of height * 3/2 rows: luma, then the chroma at half width and height.
        return FrameGeometry::PackedBytes(width, height / 2 * 3, 1);
    }
    // Grey output needs no chroma, so an odd width is accepted there: a YUYV frame 5 pixels wide
    // passes for Y8 but gives -1 for RGB24.
    if (Packed422(srcFormat) && dstFormat != Y8 && width % 2 != 0)
        return -1;
    return FrameGeometry::PackedBytes(width, height, ChannelCount(srcFormat));
}

} // namespace ConversionTable
