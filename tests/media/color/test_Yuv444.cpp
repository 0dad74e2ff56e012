// The converter's own YUV444 arithmetic against the formula written out by hand, over every
// V, U, Y combination, for each destination.
#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

using namespace ConversionTest;

namespace {

int Clamp(double value)
{
    const int t = int(value);
    return t < 0 ? 0 : t > 255 ? 255 : t;
}

// One pixel (V, U, Y) by the formula: the bytes each destination stores.
Bytes HandFormula(int V, int U, int Y, int destination)
{
    const double u = U - 128, v = V - 128;
    const int R = Clamp(v * 1.14 + Y);
    const int G = Clamp((Y - 0.395 * u) - 0.581 * v);
    const int B = Clamp(u * 2.032 + Y);
    switch (destination) {
    case 1:
        return { (unsigned char)B, (unsigned char)G, (unsigned char)R, 255 };
    case 4:
        return { (unsigned char)B, (unsigned char)G, (unsigned char)R };
    case 6: {
        const int word = ((R >> 3) << 10) | ((G >> 3) << 5) | (B >> 3);
        return { (unsigned char)(word & 0xFF), (unsigned char)(word >> 8) };
    }
    default:
        return { (unsigned char)int((R * 0.3 + G * 0.59) + B * 0.11) };
    }
}

class Yuv444AllValues : public testing::TestWithParam<int>
{
};

// One 256 x 256 frame per Y value: V down the rows, U across the columns.
TEST_P(Yuv444AllValues, everyPixelMatchesTheHandFormula)
{
    const int destination = GetParam();
    const int bpp = DestinationBytesPerPixel(destination);
    Bytes source(256 * 256 * 3);
    GuardedBuffer dst { size_t(256 * 256 * bpp) };
    int mismatches = 0;
    for (int Y = 0; Y < 256; ++Y) {
        for (int i = 0; i < 256 * 256; ++i) {
            source[size_t(i) * 3] = (unsigned char)(i >> 8);
            source[size_t(i) * 3 + 1] = (unsigned char)(i & 0xFF);
            source[size_t(i) * 3 + 2] = (unsigned char)Y;
        }
        ASSERT_EQ(SimOLMO_ColorFormatConversion(dst.data(), dst.size(), destination, source.data(),
                      int(source.size()), 17, 256, 256, Y % 2 == 0),
            256 * 256 * bpp);
        for (int i = 0; i < 256 * 256 && mismatches < 5; ++i) {
            const Bytes expected = HandFormula(i >> 8, i & 0xFF, Y, destination);
            const Bytes got(dst.data() + i * bpp, dst.data() + (i + 1) * bpp);
            if (got != expected) {
                ++mismatches;
                ADD_FAILURE() << "V " << (i >> 8) << " U " << (i & 0xFF) << " Y " << Y;
            }
        }
    }
    EXPECT_TRUE(dst.intact());
}

INSTANTIATE_TEST_SUITE_P(Destinations, Yuv444AllValues, testing::Values(1, 4, 6, 28),
    [](const testing::TestParamInfo<int>& info) {
        return std::string(info.param == 1 ? "ARGB32"
                : info.param == 4          ? "RGB24"
                : info.param == 6          ? "RGB555"
                                           : "Y8");
    });

Bytes ConvertOnePixel(int V, int U, int Y, int destination)
{
    const Bytes source { (unsigned char)V, (unsigned char)U, (unsigned char)Y };
    Bytes dst(4, 0x11);
    const int result = SimOLMO_ColorFormatConversion(
        dst.data(), 4, destination, source.data(), 3, 17, 1, 1, false);
    dst.resize(size_t(result));
    return dst;
}

TEST(Yuv444Pixel, neutralChromaGivesGrey)
{
    EXPECT_EQ(ConvertOnePixel(128, 128, 200, 1), (Bytes { 200, 200, 200, 255 }));
    EXPECT_EQ(ConvertOnePixel(128, 128, 200, 28), (Bytes { 200 }));
    const Bytes word = ConvertOnePixel(128, 128, 200, 6);
    ASSERT_EQ(word.size(), 2u);
    const int w = word[0] | word[1] << 8;
    EXPECT_EQ(w >> 15, 0);
    EXPECT_EQ((w >> 10) & 31, 25);
    EXPECT_EQ((w >> 5) & 31, 25);
    EXPECT_EQ(w & 31, 25);
}

TEST(Yuv444Pixel, negativeBlueIsClampedToZero)
{
    EXPECT_EQ(ConvertOnePixel(128, 0, 0, 4), (Bytes { 0, 50, 0 }));
}

TEST(Yuv444Frame, trailingPartialPixelIsNotReadAndResultStaysTheFrameSize)
{
    const Bytes source = RandomBytes(3 * 4 * 3 + 2, 4);
    GuardedBuffer dst(4 * 4 * 3);
    EXPECT_EQ(SimOLMO_ColorFormatConversion(
                  dst.data(), dst.size(), 1, source.data(), int(source.size()), 17, 4, 3, false),
        48);
    EXPECT_TRUE(dst.intact());
}

TEST(Yuv444Frame, longerSourceWritesNoMoreThanTheFrame)
{
    // Twice the frame's pixels: only width x height of them become destination pixels.
    const Bytes source = RandomBytes(2 * 3 * 5 * 2, 6);
    GuardedBuffer dst(5 * 2 * 4);
    EXPECT_EQ(SimOLMO_ColorFormatConversion(
                  dst.data(), dst.size(), 1, source.data(), int(source.size()), 17, 5, 2, false),
        40);
    EXPECT_TRUE(dst.intact());
}

TEST(Yuv444Frame, inPlaceConversionReadsTheOriginalPixels)
{
    const Bytes source = RandomBytes(3 * 8 * 8, 8);
    Bytes apart(4 * 8 * 8);
    SimOLMO_ColorFormatConversion(
        apart.data(), int(apart.size()), 1, source.data(), int(source.size()), 17, 8, 8, false);
    Bytes shared(4 * 8 * 8);
    std::copy(source.begin(), source.end(), shared.begin());
    SimOLMO_ColorFormatConversion(
        shared.data(), int(shared.size()), 1, shared.data(), int(source.size()), 17, 8, 8, false);
    EXPECT_EQ(shared, apart);
}

} // namespace
