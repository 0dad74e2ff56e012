// Sizes, flags and shapes at the edges of what the converter accepts: refused frames leave the
// destination untouched, and no call reads or writes past the sizes it was given.
#include "ConversionTestSupport.h"
#include "PageEndBuffer.h"

#include <gtest/gtest.h>
#include <random>

using namespace ConversionTest;

namespace {

// Counts on a new GuardedBuffer holding 0x5A in every byte, so a refused call must leave that
// pattern as well as the guard bytes around it.
bool Untouched(const GuardedBuffer& buffer)
{
    const Bytes bytes = buffer.contents();
    return buffer.intact()
        && std::all_of(bytes.begin(), bytes.end(), [](auto v) { return v == 0x5A; });
}

// Each call has one size of zero or less and the other valid. Destination code 1 has a conversion
// of its own, while code 2 falls back to a raw copy, so the size check has to come before both
// paths.
TEST(ConversionSizes, sizeBelowOneGivesZeroAndWritesNothing)
{
    const Bytes source = RandomBytes(64, 1);
    GuardedBuffer dst(64);
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(dst.data(), 0, 1, source.data(), 64, 1, 4, 4, false), 0);
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(dst.data(), 64, 1, source.data(), 0, 1, 4, 4, false), 0);
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(dst.data(), -4, 2, source.data(), 64, 1, 4, 4, false), 0);
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(dst.data(), 64, 2, source.data(), -1, 1, 4, 4, false), 0);
    EXPECT_TRUE(Untouched(dst));
}

// The flag is set on purpose. The result is 4 bytes x 3 x 2 = 24, and the bytes must come out in
// their old order.
TEST(ConversionFlags, argb32CopyIgnoresTheSwapFlag)
{
    const Bytes source = RandomBytes(4 * 3 * 2, 2);
    Bytes dst(source.size());
    EXPECT_EQ(SimOLMO_ColorFormatConversion(
                  dst.data(), int(dst.size()), 1, source.data(), int(source.size()), 1, 3, 2, true),
        24);
    EXPECT_EQ(dst, source);
}

// Two pixels, {1, 2, 3} and {4, 5, 6}. With the flag set each one is reversed on its own, to {3,
// 2, 1} and {6, 5, 4}, and the middle byte stays in place.
TEST(ConversionFlags, rgb24CopySwapsFirstAndThirdByteOnlyWhenAsked)
{
    const Bytes source { 1, 2, 3, 4, 5, 6 };
    Bytes dst(6);
    EXPECT_EQ(SimOLMO_ColorFormatConversion(dst.data(), 6, 4, source.data(), 6, 4, 2, 1, false), 6);
    EXPECT_EQ(dst, source);
    EXPECT_EQ(SimOLMO_ColorFormatConversion(dst.data(), 6, 4, source.data(), 6, 4, 2, 1, true), 6);
    EXPECT_EQ(dst, (Bytes { 3, 2, 1, 6, 5, 4 }));
}

// A 5x3 frame takes 30 source bytes and 15 grey ones. Only the two flag settings are compared with
// each other here.
TEST(ConversionFlags, rgb555ToY8IgnoresTheSwapFlag)
{
    const Bytes source = RandomBytes(2 * 5 * 3, 5);
    Bytes clear(15), set(15);
    SimOLMO_ColorFormatConversion(clear.data(), 15, 28, source.data(), 30, 6, 5, 3, false);
    SimOLMO_ColorFormatConversion(set.data(), 15, 28, source.data(), 30, 6, 5, 3, true);
    EXPECT_EQ(clear, set);
}

// The smallest 4:2:0 frame: four luma bytes and one byte for each chroma plane make 6, and 2 x 2
// pixels of 3 bytes make 12. Only the size and the guards are checked here.
TEST(ConversionShapes, tinyYv12FrameGivesTwelveRgbBytes)
{
    const Bytes source { 16, 80, 160, 235, 100, 150 };
    GuardedBuffer dst(12);
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(dst.data(), 12, 4, source.data(), 6, 19, 2, 2, false), 12);
    EXPECT_TRUE(dst.intact());
}

TEST(ConversionShapes, oddWidthPackedSourceStillTurnsGrey)
{
    // Grey takes only the luma bytes, so a 4:2:2 frame of odd width converts.
    const Bytes source = RandomBytes(2 * 5 * 2, 6);
    GuardedBuffer dst(10);
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(dst.data(), 10, 28, source.data(), 20, 20, 5, 2, false), 10);
    const Bytes grey = dst.contents();
    // In UYVY the luma is the second byte of each pair, so pixel i sits at 2i + 1: pixel 3 at byte
    // 7.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(grey[size_t(i)], source[size_t(i) * 2 + 1]) << "pixel " << i;
}

struct Refusal
{
    // Becomes part of the gtest name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    // Width and height reach the converter as written here, zero or negative values included.
    int dstFormat, srcFormat, width, height;
    int dstSlack, srcSlack; // bytes added to (or taken from) the frame's sizes
    bool nullDst, nullSrc;
};

class ConversionRefusal : public testing::TestWithParam<Refusal>
{
};

TEST_P(ConversionRefusal, returnsZeroAndLeavesDestinationUntouched)
{
    const Refusal& r = GetParam();
    // The clamped sizes serve only to allocate the buffers. The call below gets r.width and
    // r.height unchanged, so a zero or negative size still reaches the converter with real memory
    // behind it.
    const int w = std::max(r.width, 1), h = std::max(r.height, 1);
    // Frames too large to allocate get a small buffer: the call must refuse them either way.
    auto bounded = [](long long bytes) { return int(std::clamp(bytes, 1LL, 1LL << 16)); };
    const int srcSize = bounded(SourceFrameBytes(r.srcFormat, w, h) + r.srcSlack);
    // The cast widens the product before the height comes in. For 65536 x 65536 at 4 bytes it is
    // 17179869184, which an int can't hold, and bounded then cuts it to 65536.
    const int dstSize
        = bounded(DestinationBytesPerPixel(r.dstFormat) * (long long)w * h + r.dstSlack);
    const Bytes source = RandomBytes(size_t(srcSize), 7);
    GuardedBuffer dst { size_t(dstSize) };
    EXPECT_EQ(
        SimOLMO_ColorFormatConversion(r.nullDst ? nullptr : dst.data(), dstSize, r.dstFormat,
            r.nullSrc ? nullptr : source.data(), srcSize, r.srcFormat, r.width, r.height, false),
        0);
    // The buffer exists even when the call was given a null destination, so the same check serves
    // every case.
    EXPECT_TRUE(Untouched(dst));
}

// The odd-sized 4:2:0 cases add a few bytes of slack to both buffers, so the shape is the reason
// for the refusal and not a short buffer. The short cases do the reverse: the shape is good and
// one size is just too small, as with yuv444SourceShort, which has 189 of its 192 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, ConversionRefusal,
    testing::Values(Refusal { "oddWidthUyvyToArgb32", 1, 20, 5, 2, 0, 0, false, false },
        Refusal { "oddWidthYuyvToRgb24", 4, 21, 3, 4, 0, 0, false, false },
        Refusal { "oddWidthUyvyToRgb555", 6, 20, 7, 1, 0, 0, false, false },
        Refusal { "oddHeightYv12", 4, 19, 4, 3, 8, 8, false, false },
        Refusal { "oddWidthNv12", 1, 22, 3, 4, 8, 8, false, false },
        Refusal { "oddHeightYuv420pToY8", 28, 18, 4, 5, 4, 4, false, false },
        Refusal { "sourceOneByteShort", 1, 4, 8, 8, 0, -1, false, false },
        Refusal { "yuv444SourceShort", 4, 17, 8, 8, 0, -3, false, false },
        Refusal { "nv12SourceShort", 4, 22, 8, 8, 0, -1, false, false },
        Refusal { "destinationOneByteShort", 1, 4, 8, 8, -1, 0, false, false },
        Refusal { "yuv444DestinationShort", 6, 17, 8, 8, -1, 0, false, false },
        Refusal { "zeroWidth", 1, 4, 0, 8, 0, 0, false, false },
        Refusal { "negativeHeight", 4, 1, 8, -2, 0, 0, false, false },
        Refusal { "overflowingFrame", 1, 4, 65536, 65536, 0, 0, false, false },
        Refusal { "nullDestination", 1, 4, 4, 4, 0, 0, true, false },
        Refusal { "nullSource", 1, 4, 4, 4, 0, 0, false, true }),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// Random sizes, shapes and codes on buffers of exactly the sizes passed, each ending at an
// inaccessible page: a byte read or written past either size stops the test.
TEST(ConversionRandomCalls, neverTouchBytesOutsideTheGivenSizes)
{
    // The fixed seed makes a failing call come up again on the next run with the same standard
    // library.
    std::mt19937 rng(20261231);
    auto pick
        = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // The list has 18 codes and the picks below use 0 to 17, so a code added here needs a higher
    // bound there. Codes with no conversion, such as -1 and 99, are mixed in.
    const int formats[] = { 1, 4, 6, 28, 5, 17, 18, 19, 20, 21, 22, 0, 2, 3, 23, 29, -1, 99 };
    for (int i = 0; i < 20000; ++i) {
        // Both ranges start at -2, so refused shapes turn up among the good ones. The clamped w
        // and h below are used only to size the buffers.
        const int width = pick(-2, 40), height = pick(-2, 30);
        const int dstFormat = formats[pick(0, 17)], srcFormat = formats[pick(0, 17)];
        const int w = std::max(width, 1), h = std::max(height, 1);
        // Around the frame's true sizes, sometimes far off.
        const int srcSize = std::max(int(SourceFrameBytes(srcFormat, w, h)) + pick(-4, 4), 0)
            + pick(0, 1) * pick(0, 64);
        // Four bytes per pixel is the widest destination, so the size runs from 0 to 4 bytes past
        // such a frame: for one pixel, from 0 to 8.
        const int dstSize = std::max(4 * w * h + pick(-4 * w * h, 4), 0);
        PageEndBuffer src { size_t(srcSize) }, dst { size_t(dstSize) };
        ASSERT_TRUE(src.valid() && dst.valid());
        std::fill_n(src.data(), srcSize, (unsigned char)i);
        const int result = SimOLMO_ColorFormatConversion(dst.data(), dstSize, dstFormat, src.data(),
            srcSize, srcFormat, width, height, pick(0, 1) == 1);
        // Whether the call is refused, converts or copies raw bytes, its result must lie between 0
        // and the destination size. ASSERT ends the loop at the first bad call, and the message
        // below gives its codes and shape.
        ASSERT_GE(result, 0);
        ASSERT_LE(result, dstSize)
            << "dst " << dstFormat << " src " << srcFormat << " " << width << "x" << height;
    }
}

} // namespace
