// The converter's own YUV444 arithmetic against the formula written out by hand, over every
// V, U, Y combination, for each destination.
#include "ConversionTestSupport.h"
#include "media/color/Yuv444Exact.h"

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

// The per-pixel integer arithmetic alone (the vector code hands it the pixels it flags, the
// frame's last pixels go through it too), over every triple; and the flagged places cover
// every pixel where the formula's doubles fall below the exact value.
TEST(Yuv444Exact, everyTripleGivesTheFormulasChannels)
{
    EXPECT_TRUE(Yuv444Exact::ExceptionsWhereExpected());
    int mismatches = 0;
    for (int V = 0; V < 256; ++V) {
        for (int U = 0; U < 256; ++U) {
            for (int Y = 0; Y < 256 && mismatches < 5; ++Y) {
                const Yuv444Exact::Rgb p = Yuv444Exact::Pixel(V, U, Y);
                const Bytes expected = HandFormula(V, U, Y, 4);
                if (p.b != expected[0] || p.g != expected[1] || p.r != expected[2]) {
                    ++mismatches;
                    ADD_FAILURE() << "V " << V << " U " << U << " Y " << Y;
                }
            }
        }
    }
}

// Frames of every length from 1 to 40 pixels, at every start in the buffer: the vector steps,
// the flagged pixels they redo and the scalar rest meet without a gap or an overlap.
TEST(Yuv444Frame, everyLengthAndStartMatchesThePixelByPixelFormula)
{
    // Pixels that the vector code flags (v 50 and 100 at low Y; green's integer pairs) mixed
    // with ordinary ones.
    Bytes source = RandomBytes(3 * 64, 38);
    const unsigned char flagged[][3] = { { 178, 128, 3 }, { 228, 128, 10 }, { 218, 26, 30 },
        { 153, 33, 220 }, { 128, 128, 77 }, { 38, 169, 5 } };
    for (size_t k = 0; k < 64; k += 3)
        std::copy(flagged[k % 6], flagged[k % 6] + 3, source.begin() + long(3 * k));
    for (int destination : { 1, 4 }) {
        const int bpp = DestinationBytesPerPixel(destination);
        for (int start = 0; start < 16; ++start) {
            for (int pixels = 1; pixels <= 40; ++pixels) {
                Bytes dst(size_t(pixels * bpp), 0x5A);
                SimOLMO_ColorFormatConversion(dst.data(), int(dst.size()), destination,
                    source.data() + 3 * start, 3 * pixels, 17, pixels, 1, false);
                for (int i = 0; i < pixels; ++i) {
                    const unsigned char* p = source.data() + 3 * (start + i);
                    const Bytes expected = HandFormula(p[0], p[1], p[2], destination);
                    ASSERT_EQ(Bytes(dst.begin() + i * bpp, dst.begin() + (i + 1) * bpp), expected)
                        << "destination " << destination << " start " << start << " pixels "
                        << pixels << " pixel " << i;
                }
            }
        }
    }
}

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
