// The image functions against direct OpenCV calls on separate images, with guard bytes around
// the caller's buffers.
#include "GuardedBuffer.h"
#include "PageEndBuffer.h"
#include "media/image/FrameReading.h"
#include "media/image/ImageOperations.h"
#include "media/image/PixelFormat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The same seed and shape give the same picture each time, so a test can build its source again
// and compare. The upper bound of the fill is exclusive, so the bytes run from 0 to 255.
cv::Mat RandomImage(int rows, int cols, int channels, unsigned seed = 7)
{
    cv::Mat image(rows, cols, CV_8UC(channels));
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

// Blocks of flat colour: edges along their borders, and flat areas between.
cv::Mat BlockImage(int rows, int cols, int channels)
{
    cv::Mat image(rows, cols, CV_8UC(channels), cv::Scalar::all(20));
    cv::rectangle(
        image, cv::Rect(cols / 4, rows / 4, cols / 2, rows / 2), cv::Scalar::all(220), cv::FILLED);
    // Drawn last, over the rectangle's corner. In a 64x48 image the rectangle starts at (16, 12)
    // and the circle has its centre at (21, 16) with radius 8, so edges of different strength
    // meet. An image with fewer than four channels uses only the first values of the colour.
    cv::circle(
        image, cv::Point(cols / 3, rows / 3), rows / 6, cv::Scalar(90, 160, 240, 30), cv::FILLED);
    return image;
}

// The span below is right only for rows without gaps between them, so an image that has gaps is
// cloned into a packed one first.
Bytes BytesOf(const cv::Mat& image)
{
    const cv::Mat packed = image.isContinuous() ? image : image.clone();
    return Bytes(packed.data, packed.data + packed.total() * packed.elemSize());
}

// A packed copy of the image between guard bytes, for functions that work in place. The image
// itself stays unchanged and can still serve as the reference.
GuardedBuffer BufferOf(const cv::Mat& image)
{
    GuardedBuffer buffer(image.total() * image.elemSize());
    const Bytes bytes = BytesOf(image);
    std::copy(bytes.begin(), bytes.end(), buffer.data());
    return buffer;
}

// ---- resize ----

struct ResizeCase
{
    int channels;
    // Handed to cv::resize as it is, so the values are OpenCV's own interpolation codes.
    int interpolation;
    // cv::Size puts the width first: { 37, 23 } is 37 wide and 23 high, while RandomImage takes
    // rows first.
    cv::Size from;
    cv::Size to;
};

// gtest finds this by argument-dependent lookup and prints the case in readable form when a test
// fails, so it has to stay in the same namespace as the struct.
void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.channels << " channels, code " << c.interpolation << ", " << c.from.width << "x"
        << c.from.height << " to " << c.to.width << "x" << c.to.height;
}

class ResizeImage : public testing::TestWithParam<ResizeCase>
{
};

TEST_P(ResizeImage, matchesDirectResizeInTheCallersBuffer)
{
    const ResizeCase& c = GetParam();
    const cv::Mat source = RandomImage(c.from.height, c.from.width, c.channels);
    cv::Mat expected;
    // The two zeros leave the scale factors to be worked out from the sizes.
    cv::resize(source, expected, c.to, 0, 0, c.interpolation);

    // Exactly one destination frame long, so a row written with padding would run into the guard
    // bytes.
    GuardedBuffer dst { size_t(c.to.area() * c.channels) };
    SimOLMO_ResizeImage(source.data, c.from.width, c.from.height, dst.data(), c.to.width,
        c.to.height, c.channels, c.interpolation);
    EXPECT_EQ(dst.contents(), BytesOf(expected));
    EXPECT_TRUE(dst.intact());
}

std::vector<ResizeCase> ResizeCases()
{
    std::vector<ResizeCase> cases;
    // Four channel counts, five codes and two directions, one enlarging and one shrinking, give 40
    // cases. The two added below bring them to 42.
    for (int channels = 1; channels <= 4; ++channels) {
        for (int code = 0; code <= 4; ++code) {
            cases.push_back({ channels, code, { 37, 23 }, { 64, 48 } });
            cases.push_back({ channels, code, { 64, 48 }, { 21, 13 } });
        }
    }
    // Same pixel count, other shape: a real resize, not a copy.
    cases.push_back({ 1, 1, { 4, 2 }, { 2, 4 } });
    cases.push_back({ 3, 2, { 4, 2 }, { 2, 4 } });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Codes, ResizeImage, testing::ValuesIn(ResizeCases()));

TEST(ResizeImageCopy, equalSizes_copyTheFrameWhateverTheCode)
{
    const cv::Mat source = RandomImage(9, 11, 3);
    // 99 and -1 are no interpolation codes, yet the frame is still copied. With different sizes
    // code 99 is refused, as ResizeImageRefusal checks, so equal sizes must be handled before the
    // code is looked at.
    for (int code : { 0, 2, 4, 99, -1 }) {
        GuardedBuffer dst(source.total() * 3);
        SimOLMO_ResizeImage(source.data, 11, 9, dst.data(), 11, 9, 3, code);
        EXPECT_EQ(dst.contents(), BytesOf(source)) << "code " << code;
        EXPECT_TRUE(dst.intact());
    }
}

struct RefusedResize
{
    const char* name;
    // Each row below spoils one of these values or one pointer and keeps the rest valid, so a
    // failure points to a single check.
    int srcWidth, srcHeight, dstWidth, dstHeight, channels, interpolation;
    bool nullSource, nullDestination;
};

void PrintTo(const RefusedResize& c, std::ostream* os)
{
    *os << c.name;
}

class ResizeImageRefusal : public testing::TestWithParam<RefusedResize>
{
};

TEST_P(ResizeImageRefusal, leavesDestinationUntouched)
{
    const RefusedResize& c = GetParam();
    const cv::Mat source = RandomImage(8, 8, 4);
    // As large as the 8x8 source with four channels, which is more than the small 4x4 destinations
    // in the list need.
    GuardedBuffer dst(8 * 8 * 4);
    SimOLMO_ResizeImage(c.nullSource ? nullptr : source.data, c.srcWidth, c.srcHeight,
        c.nullDestination ? nullptr : dst.data(), c.dstWidth, c.dstHeight, c.channels,
        c.interpolation);
    // When the call is given a null destination this buffer takes no part in it, and the
    // comparison holds anyway.
    EXPECT_EQ(dst.contents(), Bytes(dst.size(), 0x5A));
    EXPECT_TRUE(dst.intact());
}

// In overflowingSize the destination would need 65536 x 65536 x 4 bytes. That is far beyond an
// int, so a product worked out in 32 bits would wrap and could pass for a small size.
INSTANTIATE_TEST_SUITE_P(Cases, ResizeImageRefusal,
    testing::Values(RefusedResize { "nullSource", 8, 8, 4, 4, 1, 1, true, false },
        RefusedResize { "nullDestination", 8, 8, 4, 4, 1, 1, false, true },
        RefusedResize { "zeroSourceWidth", 0, 8, 4, 4, 1, 1, false, false },
        RefusedResize { "negativeDestinationHeight", 8, 8, 4, -4, 1, 1, false, false },
        RefusedResize { "zeroChannels", 8, 8, 4, 4, 0, 1, false, false },
        RefusedResize { "fiveChannels", 8, 8, 4, 4, 5, 1, false, false },
        RefusedResize { "unknownInterpolation", 8, 8, 4, 4, 4, 99, false, false },
        RefusedResize { "overflowingSize", 8, 8, 65536, 65536, 4, 1, false, false }),
    [](const testing::TestParamInfo<RefusedResize>& info) { return info.param.name; });

// ---- flip and rotate ----

struct TurnCase
{
    const char* name;
    // The size before the turn. The code means a flip code or a rotate code, depending on which
    // suite uses the case.
    int width, height, code;
    // Both hold the same number of bytes, because a flip or turn moves pixels and adds none.
    Bytes before, after;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlipSmallFrame : public testing::TestWithParam<TurnCase>
{
};

TEST_P(FlipSmallFrame, movesTheBytesInPlace)
{
    const TurnCase& c = GetParam();
    Bytes bytes = c.before;
    // With one channel each byte is a pixel, so the lists in the cases can be read as small
    // pictures.
    SimOLMO_FlipImage(bytes.data(), c.width, c.height, 1, c.code);
    EXPECT_EQ(bytes, c.after);
}

// The frame is 1 2 over 3 4. Code 0 turns the rows upside down, a positive code mirrors the
// columns and a negative one does both.
INSTANTIATE_TEST_SUITE_P(Codes, FlipSmallFrame,
    testing::Values(TurnCase { "rows", 2, 2, 0, { 1, 2, 3, 4 }, { 3, 4, 1, 2 } },
        TurnCase { "columns", 2, 2, 1, { 1, 2, 3, 4 }, { 2, 1, 4, 3 } },
        TurnCase { "both", 2, 2, -1, { 1, 2, 3, 4 }, { 4, 3, 2, 1 } }),
    [](const testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

class RotateSmallFrame : public testing::TestWithParam<TurnCase>
{
};

// After a quarter turn the 3x2 frame is 2 wide and 3 high in the same buffer, so a caller must
// swap width and height before reading it. Clockwise, abc over def becomes da, eb, fc.
TEST_P(RotateSmallFrame, leavesTheTurnedFrameInTheBuffer)
{
    const TurnCase& c = GetParam();
    Bytes bytes = c.before;
    SimOLMO_RotateImage(bytes.data(), c.width, c.height, 1, c.code);
    EXPECT_EQ(bytes, c.after);
}

// Letters for the pixels: b to f count up from 'a', so a 3x2 frame reads abc over def. A local
// variable named c hides the enumerator inside the functions.
enum : unsigned char { a = 'a', b, c, d, e, f };

// 0 is a quarter turn clockwise, 1 a half turn and 2 a quarter turn counterclockwise. Any other
// code must leave the frame as it was, which the last two rows check on either side of the range.
INSTANTIATE_TEST_SUITE_P(Codes, RotateSmallFrame,
    testing::Values(TurnCase { "clockwise", 3, 2, 0, { a, b, c, d, e, f }, { d, a, e, b, f, c } },
        TurnCase { "counterClockwise", 3, 2, 2, { a, b, c, d, e, f }, { c, f, b, e, a, d } },
        TurnCase { "halfTurn", 3, 2, 1, { a, b, c, d, e, f }, { f, e, d, c, b, a } },
        TurnCase { "unknownCode", 3, 2, 7, { a, b, c, d, e, f }, { a, b, c, d, e, f } },
        TurnCase { "negativeCode", 3, 2, -1, { a, b, c, d, e, f }, { a, b, c, d, e, f } }),
    [](const testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

struct ShapeCase
{
    int width, height, channels, code;
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << "x" << c.channels << " code " << c.code;
}

class FlipLargeFrame : public testing::TestWithParam<ShapeCase>
{
};

// The reference is flipped into an image of its own, while the tested call overwrites its only
// copy. A row or pixel overwritten before it was read would show as a difference.
TEST_P(FlipLargeFrame, matchesDirectFlip)
{
    const ShapeCase& s = GetParam();
    const cv::Mat source = RandomImage(s.height, s.width, s.channels);
    cv::Mat expected;
    cv::flip(source, expected, s.code);
    GuardedBuffer buffer = BufferOf(source);
    SimOLMO_FlipImage(buffer.data(), s.width, s.height, s.channels, s.code);
    EXPECT_EQ(buffer.contents(), BytesOf(expected));
    EXPECT_TRUE(buffer.intact());
}

class RotateLargeFrame : public testing::TestWithParam<ShapeCase>
{
};

// For the quarter turns expected has its sides swapped, 31x17 becoming 17x31. The comparison is on
// packed bytes, so the buffer must hold rows of the new width with no gaps.
TEST_P(RotateLargeFrame, matchesDirectRotateWithinTheFrameBytes)
{
    const ShapeCase& s = GetParam();
    const cv::Mat source = RandomImage(s.height, s.width, s.channels);
    cv::Mat expected;
    cv::rotate(source, expected, s.code);
    GuardedBuffer buffer = BufferOf(source);
    SimOLMO_RotateImage(buffer.data(), s.width, s.height, s.channels, s.code);
    EXPECT_EQ(buffer.contents(), BytesOf(expected));
    EXPECT_TRUE(buffer.intact());
}

// Each code meets each channel count in three shapes. The 31x17 shape has a middle row and a
// middle column, which a flip must leave in place; the square lets a turn keep its shape.
std::vector<ShapeCase> ShapeCases(std::initializer_list<int> codes)
{
    std::vector<ShapeCase> cases;
    for (int code : codes) {
        for (int channels : { 1, 2, 3, 4 }) {
            cases.push_back({ 31, 17, channels, code }); // wider than high, odd sizes
            cases.push_back({ 12, 40, channels, code }); // higher than wide
            cases.push_back({ 16, 16, channels, code });
        }
    }
    return cases;
}

// Code 5 stands for the positive values other than 1 and must mirror the columns just the same.
// With four codes, four channel counts and three shapes this makes 48 cases.
INSTANTIATE_TEST_SUITE_P(Shapes, FlipLargeFrame, testing::ValuesIn(ShapeCases({ 0, 1, -1, 5 })));
// Only the three codes cv::rotate knows, since the reference comes from it. Other codes are tried
// in RotateSmallFrame.
INSTANTIATE_TEST_SUITE_P(Shapes, RotateLargeFrame, testing::ValuesIn(ShapeCases({ 0, 1, 2 })));

// The calls share one buffer and it is checked once at the end, so each of them has to leave the
// four bytes alone.
TEST(FlipAndRotateRefusal, badFramesAreLeftAlone)
{
    Bytes bytes { 1, 2, 3, 4 };
    SimOLMO_FlipImage(nullptr, 2, 2, 1, 0);
    SimOLMO_RotateImage(nullptr, 2, 2, 1, 0);
    SimOLMO_FlipImage(bytes.data(), 0, 2, 1, 0);
    SimOLMO_RotateImage(bytes.data(), 2, -2, 1, 0);
    // Five channels would make this a frame of 20 bytes over a buffer of 4, so the refusal must
    // come before any pixel is touched.
    SimOLMO_FlipImage(bytes.data(), 2, 2, 5, 0);
    SimOLMO_RotateImage(bytes.data(), 2, 2, 0, 1);
    EXPECT_EQ(bytes, (Bytes { 1, 2, 3, 4 }));
}

// ---- edge detection ----

// The reference: grey conversion, 3x3 box blur, Canny in place with the L1 norm, then the
// source's pixels where an edge lies.
cv::Mat ReferenceEdges(const cv::Mat& source, int greyCode, int threshold)
{
    // At first a second header on the source's own pixels. When a code is given, the conversion
    // changes the number of channels, so grey gets storage of its own and the source stays whole
    // for copyTo below. A negative code means that the source is grey already.
    cv::Mat grey = source;
    if (greyCode >= 0)
        cv::cvtColor(source, grey, greyCode);
    cv::Mat edges;
    cv::blur(grey, edges, cv::Size(3, 3));
    // The upper threshold is three times the lower one: 30 gives 90. The last two arguments choose
    // a 3x3 Sobel window and the L1 norm.
    cv::Canny(edges, edges, threshold, 3 * threshold, 3, false);
    // Starts as all zeros, since copyTo writes only where the edge mask is not zero.
    cv::Mat result(source.size(), source.type(), cv::Scalar::all(0));
    source.copyTo(result, edges);
    return result;
}

struct EdgeCase
{
    const char* name;
    int format;
    // How many bytes one pixel takes in the test image, which for the packed 16-bit formats and
    // UYVY is 2 and not a count of colours.
    int channels;
    // The cvtColor code the reference uses, or -1 for a format that is grey already.
    int greyCode;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EdgeDetect : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(EdgeDetect, matchesDirectOpenCvSequence)
{
    const EdgeCase& c = GetParam();
    const cv::Mat source = BlockImage(48, 64, c.channels);
    const cv::Mat expected = ReferenceEdges(source, c.greyCode, 30);
    // Without an edge in the reference, the comparison below would pass on an all-black result.
    // countNonZero takes one channel only, hence the reshape.
    ASSERT_GT(cv::countNonZero(expected.reshape(1)), 0);

    GuardedBuffer dst(source.total() * source.elemSize());
    SimOLMO_ImgEdgeDetect(dst.data(), source.data, 64, 48, c.format, 30);
    EXPECT_EQ(dst.contents(), BytesOf(expected));
    EXPECT_TRUE(dst.intact());
}

// Source and destination are the same buffer, and the source's pixels are needed again after the
// edges are found. The result must not depend on bytes that were already overwritten.
TEST_P(EdgeDetect, inPlaceGivesTheSameResult)
{
    const EdgeCase& c = GetParam();
    const cv::Mat source = BlockImage(48, 64, c.channels);
    GuardedBuffer buffer = BufferOf(source);
    SimOLMO_ImgEdgeDetect(buffer.data(), buffer.data(), 64, 48, c.format, 30);
    EXPECT_EQ(buffer.contents(), BytesOf(ReferenceEdges(source, c.greyCode, 30)));
    EXPECT_TRUE(buffer.intact());
}

// A flat frame has no gradient, so no pixel passes even the low threshold of 10. Black means zero
// in every byte here, for UYVY too.
TEST_P(EdgeDetect, uniformFrameGivesBlack)
{
    const EdgeCase& c = GetParam();
    const cv::Mat source(20, 24, CV_8UC(c.channels), cv::Scalar::all(77));
    GuardedBuffer dst(source.total() * source.elemSize());
    SimOLMO_ImgEdgeDetect(dst.data(), source.data, 24, 20, c.format, 10);
    EXPECT_EQ(dst.contents(), Bytes(dst.size(), 0));
    EXPECT_TRUE(dst.intact());
}

// The codes that share a grey conversion must give the same result: 1 and 3 are both read as four
// channels, blue first. RGB555 and RGB565 have the same size but need different codes, because
// their green fields differ in width.
INSTANTIATE_TEST_SUITE_P(Formats, EdgeDetect,
    testing::Values(EdgeCase { "ARGB32", 1, 4, cv::COLOR_BGRA2GRAY },
        EdgeCase { "RGB32", 3, 4, cv::COLOR_BGRA2GRAY },
        EdgeCase { "RGB24", 4, 3, cv::COLOR_BGR2GRAY },
        EdgeCase { "RGB555", 6, 2, cv::COLOR_BGR5552GRAY },
        EdgeCase { "RGB565", 5, 2, cv::COLOR_BGR5652GRAY },
        EdgeCase { "UYVY", 20, 2, cv::COLOR_YUV2GRAY_UYVY }, EdgeCase { "Y8", 28, 1, -1 },
        // Codes with no layout known here are read as four channels, blue first.
        EdgeCase { "invalidCode", 0, 4, cv::COLOR_BGRA2GRAY },
        EdgeCase { "jpegCode", 30, 4, cv::COLOR_BGRA2GRAY },
        EdgeCase { "unknownCode", 99, 4, cv::COLOR_BGRA2GRAY }),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

class PlanarEdgeDetect : public testing::TestWithParam<int>
{
};

// A planar 4:2:0 frame turns grey from its luma plane: the luma plane gets the edges of a Y8
// frame of the same bytes, and the chroma becomes neutral, so the edge pixels show on black.
TEST_P(PlanarEdgeDetect, lumaPlaneGetsTheEdgesAndChromaTurnsNeutral)
{
    const cv::Mat luma = BlockImage(48, 64, 1);
    // Half as many chroma bytes as luma bytes, 1536 for 64x48. They are set to 77 and not to the
    // neutral 128, so a chroma plane that was merely copied would fail the test.
    const Bytes chroma(64 * 48 / 2, 77);
    Bytes frame = BytesOf(luma);
    frame.insert(frame.end(), chroma.begin(), chroma.end());
    GuardedBuffer dst(frame.size());
    SimOLMO_ImgEdgeDetect(dst.data(), frame.data(), 64, 48, GetParam(), 30);
    Bytes expected = BytesOf(ReferenceEdges(luma, -1, 30));
    // Makes sure that the luma part holds some edges before the neutral chroma is added, since
    // those bytes would count as nonzero too.
    ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](auto b) { return b != 0; }), 0);
    // The chroma is one value throughout, so the same expectation holds whether the format keeps U
    // and V in separate planes or interleaved.
    expected.insert(expected.end(), chroma.size(), 128);
    EXPECT_EQ(dst.contents(), expected);
    EXPECT_TRUE(dst.intact());
}

INSTANTIATE_TEST_SUITE_P(Formats, PlanarEdgeDetect, testing::Values(18, 19, 22, 23),
    [](const testing::TestParamInfo<int>& info) { return "code" + std::to_string(info.param); });

TEST(EdgeDetectRefusal, badFramesLeaveDestinationUntouched)
{
    const cv::Mat source = BlockImage(16, 16, 4);
    {
        // Sized as 15 x 16 x 3 / 2 = 360 bytes. The odd width alone is the reason for the refusal;
        // the four-channel source is longer than that.
        GuardedBuffer dst(15 * 16 * 3 / 2);
        SimOLMO_ImgEdgeDetect(dst.data(), source.data, 15, 16, 22, 30);
        EXPECT_EQ(dst.contents(), Bytes(dst.size(), 0x5A)) << "a planar frame of odd width";
    }
    GuardedBuffer dst(16 * 16 * 4);
    // A null source, a null destination and a zero width in turn, all with a valid format and
    // threshold. The one check below covers the calls that were given this buffer.
    SimOLMO_ImgEdgeDetect(dst.data(), nullptr, 16, 16, 1, 30);
    SimOLMO_ImgEdgeDetect(nullptr, source.data, 16, 16, 1, 30);
    SimOLMO_ImgEdgeDetect(dst.data(), source.data, 0, 16, 1, 30);
    EXPECT_EQ(dst.contents(), Bytes(dst.size(), 0x5A));
}

// ---- custom filter ----

struct FilterCase
{
    const char* name;
    int format;
    int channels;
    // The side of a square kernel, so the caller must supply kernelSize x kernelSize floats: 9 for
    // 3, 169 for 13.
    int kernelSize;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class CustomFilter : public testing::TestWithParam<FilterCase>
{
};

TEST_P(CustomFilter, matchesDirectFilter2D)
{
    const FilterCase& c = GetParam();
    const cv::Mat source = RandomImage(21, 30, c.channels, 11);
    cv::Mat kernel(c.kernelSize, c.kernelSize, CV_32FC1);
    // Weights of both signs can push a sum below 0 or above 255, so clamping to a byte is part of
    // what is compared.
    cv::RNG(5).fill(kernel, cv::RNG::UNIFORM, -0.5, 0.6);
    cv::Mat expected;
    // The depth of -1 keeps the source's, the anchor of (-1, -1) means the kernel's centre, and
    // nothing is added to the sums. The border mode matters too: another one would change the
    // pixels along the frame's sides.
    cv::filter2D(source, expected, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_DEFAULT);

    GuardedBuffer dst(source.total() * source.elemSize());
    // A newly created kernel image is packed row by row, so its data can be passed as a plain
    // float array.
    SimOLMO_ImgCustomFilter(dst.data(), source.data, 30, 21, c.format,
        reinterpret_cast<const float*>(kernel.data), c.kernelSize);
    EXPECT_EQ(dst.contents(), BytesOf(expected));
    EXPECT_TRUE(dst.intact());
}

// The 4x4 kernel has no middle element, so it pins down which one is used as the anchor. The 13x13
// one is large enough for filter2D to change to its DFT method. For RGB555 the filter works on the
// two bytes of a pixel as separate channels, not on the colours.
INSTANTIATE_TEST_SUITE_P(Kernels, CustomFilter,
    testing::Values(FilterCase { "ARGB32_3x3", 1, 4, 3 }, FilterCase { "RGB24_5x5", 4, 3, 5 },
        FilterCase { "RGB24_even4x4", 4, 3, 4 }, FilterCase { "RGB555_3x3", 6, 2, 3 },
        FilterCase { "Y8_7x7", 28, 1, 7 }, FilterCase { "Y8_largeKernel13x13", 28, 1, 13 }),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// A 1x1 kernel only scales each byte, so the results can be checked by hand: 127 x 2 = 254 still
// fits, while 128 x 2 = 256 stops at 255.
TEST(CustomFilterUnitKernel, oneCopiesAndTwoDoublesSaturating)
{
    const Bytes source { 0, 1, 100, 127, 128, 200, 255, 3 };
    const float one = 1.0f, two = 2.0f;
    Bytes dst(source.size());
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), 8, 1, 28, &one, 1);
    EXPECT_EQ(dst, source);
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), 8, 1, 28, &two, 1);
    EXPECT_EQ(dst, (Bytes { 0, 2, 200, 254, 255, 255, 255, 6 }));
}

TEST(CustomFilterRefusal, missingKernelOrBadSizesLeaveDestinationUntouched)
{
    const Bytes source(16 * 4, 9);
    // Nine weights, enough for the size of 3 that the calls pass. The other sizes tried here are 0
    // and -3, which must be refused before the kernel is read.
    const float kernel[9] = { 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    GuardedBuffer dst(16 * 4);
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), 4, 4, 1, nullptr, 3);
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), 4, 4, 1, kernel, 0);
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), 4, 4, 1, kernel, -3);
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), -4, 4, 1, kernel, 3);
    // Code 19 is planar, so its frame has no fixed number of channels per pixel to filter. It has
    // to be refused, although edge detection accepts the same code.
    SimOLMO_ImgCustomFilter(dst.data(), source.data(), 4, 4, 19, kernel, 3);
    SimOLMO_ImgCustomFilter(nullptr, source.data(), 4, 4, 1, kernel, 3);
    EXPECT_EQ(dst.contents(), Bytes(dst.size(), 0x5A));
    EXPECT_TRUE(dst.intact());
}

// ---- random calls ----

// Frames of exactly width x height x channels bytes, each ending at an inaccessible page: a
// byte read or written past a frame stops the test. A refused call touches nothing.
std::unique_ptr<PageEndBuffer> Frame(int width, int height, int channels)
{
    // Sides and channels below 1 count as 1, so there is a real buffer even for shapes the
    // functions must refuse. Starting with a long keeps the product out of int arithmetic.
    const long bytes = long(std::max(width, 1)) * std::max(height, 1) * std::max(channels, 1);
    auto frame = std::make_unique<PageEndBuffer>(size_t(bytes));
    // The fill value comes from the size, cut to one byte, so frames of different sizes mostly
    // start with different contents.
    std::fill_n(frame->data(), bytes, (unsigned char)(bytes * 7));
    return frame;
}

TEST(ImageRandomCalls, stayWithinTheFramesDescribed)
{
    std::mt19937 rng(1231);
    auto pick
        = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // 18 codes, matching the pick from 0 to 17 below; a longer list needs a higher bound there.
    const int formats[] = { 1, 3, 4, 5, 6, 7, 11, 17, 20, 21, 28, 0, 18, 19, 22, 99, -1, 29 };
    // 25 weights are enough for a 5x5 kernel, the largest size picked below. Raising that limit
    // means lengthening this array, or the filter would read past its end.
    const float kernel[25] = { 0.1f, -0.2f, 0.3f, 0.5f, 1.0f, 0.1f, -0.2f, 0.3f, 0.5f, 1.0f, 0.1f,
        -0.2f, 0.3f, 0.5f, 1.0f, 0.1f, -0.2f, 0.3f, 0.5f, 1.0f, 0.1f, -0.2f, 0.3f, 0.5f, 1.0f };
    for (int i = 0; i < 3000; ++i) {
        // The ranges reach just past the valid ones, with sides from -1 and 0 to 5 channels, so
        // refused and accepted calls are mixed.
        const int w = pick(-1, 33), h = pick(-1, 25), ch = pick(0, 5);
        const int w2 = pick(-1, 33), h2 = pick(-1, 25);
        auto src = Frame(w, h, ch);
        auto dst = Frame(w2, h2, ch);
        SimOLMO_ResizeImage(src->data(), w, h, dst->data(), w2, h2, ch, pick(-1, 6));
        // The flip and the turn work in place on the resize source. Neither changes the number of
        // bytes, so the same buffer fits all three calls.
        SimOLMO_FlipImage(src->data(), w, h, ch, pick(-2, 2));
        SimOLMO_RotateImage(src->data(), w, h, ch, pick(-1, 3));
        const int format = formats[pick(0, 17)];
        // Edge detection reads frames by the frame rule, the filter by the channel count.
        const std::int64_t edgeBytes = FrameReading::FrameBytes(w, h, format);
        // The byte count is passed as the width of a one-row, one-channel frame. It is raised to
        // at least 1, so a shape or format for which FrameBytes gives nothing still has a buffer.
        auto edgeImage = Frame(int(std::max<std::int64_t>(edgeBytes, 1)), 1, 1);
        auto edgeOut = Frame(int(std::max<std::int64_t>(edgeBytes, 1)), 1, 1);
        // The threshold may be negative or close to the top of the byte range. Only the memory
        // access is tested here, not the edges.
        SimOLMO_ImgEdgeDetect(edgeOut->data(), edgeImage->data(), w, h, format, pick(-5, 200));
        const int channels = PixelFormat::ChannelCount(format);
        auto image = Frame(w, h, channels);
        auto out = Frame(w, h, channels);
        // Sizes of 0 and -1 must be refused, and the even sizes 2 and 4 are tried along with the
        // odd ones.
        const int kernelSize = pick(-1, 5);
        SimOLMO_ImgCustomFilter(out->data(), image->data(), w, h, format, kernel, kernelSize);
    }
}

} // namespace
