// Every pixel format the media-file surface offers, with padded lines, becomes the same picture
// in each output type: a frame whose left half is one colour and right half another, halved in
// size, keeps both colours in the layout the image window shows.
#include "app/devices/mediafile/MediaFrameConverter.h"
#include "media/image/PixelFormat.h"

#include <QVideoFrame>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Paints a two-colour source frame in memory, converts it to half size and compares sampled output
// pixels with the colours painted. AllCases() pairs the source formats with the output formats,
// and each pair runs the same path: TwoColourFrame() allocates and paints, the converter fills a
// plain byte vector, Read() decodes a pixel and Expected() gives the value it should have. The
// frame comes back mapped for reading, and the test unmaps it after the conversion. A last test
// feeds the converter input it must refuse and checks that the output stays untouched.
constexpr int kWidth = 64;
constexpr int kHeight = 32;
constexpr int kOutWidth = 32;
constexpr int kOutHeight = 16;

struct Rgb
{
    int r, g, b;
};

// The channels differ clearly within each colour, so swapped red and blue or swapped chroma planes
// exceed the tolerances.
constexpr Rgb kLeft { 200, 100, 50 };
constexpr Rgb kRight { 30, 160, 220 };

uint8_t Byte(double value)
{
    return uint8_t(std::clamp(int(std::lround(value)), 0, 255));
}

// BT.601 with luma 16 to 235, as the converter's YUV420, YV12, UYVY and YUYV readings take it.
void VideoYuv(const Rgb& c, uint8_t& y, uint8_t& u, uint8_t& v)
{
    // kLeft (200, 100, 50) gives y 123, u 91, v 135.
    y = Byte(16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b);
    u = Byte(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b);
    v = Byte(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b);
}

// The analog equations the converter's own YUV444 arithmetic inverts (luma 0 to 255).
void AnalogYuv(const Rgb& c, uint8_t& y, uint8_t& u, uint8_t& v)
{
    // kLeft has luma 124.2, giving y 124, u 91, v 194; the v differs widely from the 135 of
    // VideoYuv(), so the two sets of equations can't be interchanged.
    const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    y = Byte(luma);
    u = Byte(128 + 0.492 * (c.b - luma));
    v = Byte(128 + 0.877 * (c.r - luma));
}

const Rgb& ColourAt(int x)
{
    return x < kWidth / 2 ? kLeft : kRight;
}

// Writes the two-colour picture into a frame mapped for writing, plane by plane.
void Paint(QVideoFrame& frame)
{
    // The PixelFormat constants are used with the same numeric values as Qt's enumeration, here
    // and in the cast that builds the frame.
    const int format = int(frame.pixelFormat());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = ColourAt(x);
            // Rows are found by the frame's own line length, not by the width, so the padding is
            // stepped over.
            uchar* row = frame.bits(0) + frame.bytesPerLine(0) * y;
            uint8_t Y, U, V;
            switch (format) {
            case PixelFormat::RGB24:
                row[x * 3] = uchar(c.r), row[x * 3 + 1] = uchar(c.g), row[x * 3 + 2] = uchar(c.b);
                break;
            case PixelFormat::BGR24:
                row[x * 3] = uchar(c.b), row[x * 3 + 1] = uchar(c.g), row[x * 3 + 2] = uchar(c.r);
                break;
            case PixelFormat::RGB32:
            case PixelFormat::ARGB32:
                // Written as one native 32-bit word, so on a little-endian machine the bytes lie
                // in memory as blue, green, red, alpha.
                reinterpret_cast<uint32_t*>(row)[x]
                    = 0xff000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
                break;
            case PixelFormat::RGB565:
                // Green keeps six bits here and five in RGB555: kLeft packs as 25, 25, 6 in this
                // layout and as 25, 12, 6 in the other.
                reinterpret_cast<uint16_t*>(row)[x]
                    = uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
                break;
            case PixelFormat::RGB555:
                reinterpret_cast<uint16_t*>(row)[x]
                    = uint16_t((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
                break;
            case PixelFormat::YUV444:
                AnalogYuv(c, Y, U, V);
                row[x * 3] = V, row[x * 3 + 1] = U, row[x * 3 + 2] = Y;
                break;
            case PixelFormat::UYVY:
            case PixelFormat::YUYV: {
                VideoYuv(c, Y, U, V);
                // Two neighbouring pixels share four bytes. For x = 5 the group starts at byte 8
                // and the luma goes to its byte 3 in UYVY, or byte 2 in YUYV. Both pixels write
                // the same chroma, because the colour changes at x = 32, an even column.
                uchar* pair = row + (x / 2) * 4;
                if (format == PixelFormat::UYVY) {
                    pair[0] = U, pair[2] = V, pair[1 + 2 * (x % 2)] = Y;
                } else {
                    pair[1] = U, pair[3] = V, pair[2 * (x % 2)] = Y;
                }
                break;
            }
            case PixelFormat::YUV420P:
            case PixelFormat::YV12: {
                VideoYuv(c, Y, U, V);
                row[x] = Y;
                // One chroma sample serves a 2 x 2 square, so it's written once, from the top left
                // pixel; no square straddles the colour change.
                if (x % 2 == 0 && y % 2 == 0) {
                    // YV12 stores V before U, so the plane numbers 1 and 2 trade places.
                    const int uPlane = format == PixelFormat::YUV420P ? 1 : 2;
                    const int vPlane = 3 - uPlane;
                    frame.bits(uPlane)[frame.bytesPerLine(uPlane) * (y / 2) + x / 2] = U;
                    frame.bits(vPlane)[frame.bytesPerLine(vPlane) * (y / 2) + x / 2] = V;
                }
                break;
            }
            default:
                // FAIL() returns from the function, which is possible only because Paint() returns
                // void.
                FAIL() << "no painter for format " << format;
            }
        }
    }
}

int BytesPerPixel(int format)
{
    switch (format) {
    case PixelFormat::RGB32:
    case PixelFormat::ARGB32:
        return 4;
    case PixelFormat::RGB24:
    case PixelFormat::BGR24:
    case PixelFormat::YUV444:
        return 3;
    case PixelFormat::YUV420P:
    case PixelFormat::YV12:
        // Counts the luma plane only; TwoColourFrame() adds the room for chroma.
        return 1;
    default:
        return 2;
    }
}

// A frame of the format whose lines are 16 bytes longer than its pixels need.
QVideoFrame TwoColourFrame(int format)
{
    const int stride = kWidth * BytesPerPixel(format) + 16;
    const bool planar = format == PixelFormat::YUV420P || format == PixelFormat::YV12;
    // For 4:2:0 the stride is 80: 2560 bytes of luma plus two chroma planes of 640 make 3840.
    const int bytes = planar ? stride * kHeight * 3 / 2 : stride * kHeight;
    QVideoFrame frame(bytes, QSize(kWidth, kHeight), stride, QVideoFrame::PixelFormat(format));
    EXPECT_TRUE(frame.map(QAbstractVideoBuffer::WriteOnly));
    // Fills the padding with a value that belongs to neither colour, so a converter that took the
    // lines as packed would show it in the picture.
    std::fill(frame.bits(), frame.bits() + frame.mappedBytes(), uchar(0x77));
    Paint(frame);
    // Mapped again for reading because the converter gets the frame already mapped; the caller has
    // to unmap it.
    frame.unmap();
    EXPECT_TRUE(frame.map(QAbstractVideoBuffer::ReadOnly));
    return frame;
}

// The output pixel at (x, y) as red, green, blue (grey for Y8).
Rgb Read(const std::vector<uint8_t>& out, int outputFormat, int x, int y)
{
    // Output lines are packed without padding, so the pixel index needs only the output width.
    const int i = y * kOutWidth + x;
    switch (outputFormat) {
    case PixelFormat::RGB24:
        return { out[i * 3], out[i * 3 + 1], out[i * 3 + 2] };
    case PixelFormat::ARGB32:
        EXPECT_EQ(out[i * 4 + 3], 255);
        return { out[i * 4 + 2], out[i * 4 + 1], out[i * 4] };
    case PixelFormat::RGB555: {
        // The low byte comes first. Shifting each five-bit field left by three leaves its low bits
        // zero, as Expected() does: 50 is stored as 6 and read back as 48.
        const int word = out[i * 2] | out[i * 2 + 1] << 8;
        return { ((word >> 10) & 31) << 3, ((word >> 5) & 31) << 3, (word & 31) << 3 };
    }
    default: {
        const int grey = out[i];
        return { grey, grey, grey };
    }
    }
}

Rgb Expected(const Rgb& c, int outputFormat)
{
    if (outputFormat == PixelFormat::RGB555)
        return { c.r & ~7, c.g & ~7, c.b & ~7 };
    if (outputFormat == PixelFormat::Y8) {
        // The same luma weights as in AnalogYuv(): kLeft becomes 124 and kRight 128.
        const int grey = int(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        return { grey, grey, grey };
    }
    return c;
}

struct ConversionCase
{
    const char* source;
    int sourceFormat;
    const char* output;
    int outputFormat;
    // Largest difference accepted in each of red, green and blue.
    int tolerance;
};

class FrameConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(FrameConversion, keepsBothColoursInTheOutputLayout)
{
    const ConversionCase& c = GetParam();
    QVideoFrame frame = TwoColourFrame(c.sourceFormat);
    const int outBytes = kOutWidth * kOutHeight
        * (c.outputFormat == PixelFormat::ARGB32        ? 4
                : c.outputFormat == PixelFormat::RGB24  ? 3
                : c.outputFormat == PixelFormat::RGB555 ? 2
                                                        : 1);
    // Eight extra bytes behind the output show whether the converter writes past the length it was
    // given.
    std::vector<uint8_t> out(outBytes + 8, 0x33);
    MediaFrameConverter converter(kOutWidth, kOutHeight, c.outputFormat);
    ASSERT_EQ(converter.Convert(frame, out.data(), outBytes), outBytes);
    EXPECT_TRUE(std::all_of(out.end() - 8, out.end(), [](uint8_t v) { return v == 0x33; }));
    // Columns 3, 12, 18 and 31 lie on both sides of the colour change at 16 but not next to it,
    // where scaling may blend the two; 31 covers the end of a line.
    for (const auto& [x, colour] : { std::pair<int, Rgb> { 3, kLeft }, { 12, kLeft },
             { kOutWidth / 2 + 2, kRight }, { kOutWidth - 1, kRight } }) {
        for (int y : { 0, kOutHeight / 2, kOutHeight - 1 }) {
            const Rgb got = Read(out, c.outputFormat, x, y);
            const Rgb want = Expected(colour, c.outputFormat);
            EXPECT_NEAR(got.r, want.r, c.tolerance) << "red at " << x << "," << y;
            EXPECT_NEAR(got.g, want.g, c.tolerance) << "green at " << x << "," << y;
            EXPECT_NEAR(got.b, want.b, c.tolerance) << "blue at " << x << "," << y;
        }
    }
    frame.unmap();
}

std::vector<ConversionCase> AllCases()
{
    struct Source
    {
        const char* name;
        int format;
        int tolerance;
    };
    const Source sources[] = { { "YUV444", PixelFormat::YUV444, 4 },
        { "YUV420P", PixelFormat::YUV420P, 4 }, { "YV12", PixelFormat::YV12, 4 },
        { "UYVY", PixelFormat::UYVY, 4 }, { "YUYV", PixelFormat::YUYV, 4 },
        { "RGB555", PixelFormat::RGB555, 8 }, { "RGB565", PixelFormat::RGB565, 8 },
        { "RGB24", PixelFormat::RGB24, 1 }, { "BGR24", PixelFormat::BGR24, 1 },
        { "RGB32", PixelFormat::RGB32, 1 }, { "ARGB32", PixelFormat::ARGB32, 1 } };
    struct Output
    {
        const char* name;
        int format;
        int extra;
    };
    const Output outputs[] = { { "Y8", PixelFormat::Y8, 2 }, { "RGB555", PixelFormat::RGB555, 8 },
        { "RGB24", PixelFormat::RGB24, 0 }, { "ARGB32", PixelFormat::ARGB32, 0 } };
    // Eleven sources by four outputs make 44 cases. Tolerances add up, since both steps lose
    // precision: YUYV to RGB555 allows 4 + 8 = 12.
    std::vector<ConversionCase> cases;
    for (const Source& source : sources)
        for (const Output& output : outputs)
            cases.push_back({ source.name, source.format, output.name, output.format,
                source.tolerance + output.extra });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameConversion, testing::ValuesIn(AllCases()),
    [](const testing::TestParamInfo<ConversionCase>& info) {
        // Gives names such as YUV444_toY8; GoogleTest requires them to be unique and made of
        // letters, digits and underscores.
        return std::string(info.param.source) + "_to" + info.param.output;
    });

TEST(FrameConversionRefusals, aFrameThatCannotBeReadGivesNoBytes)
{
    std::vector<uint8_t> out(kOutWidth * kOutHeight * 3, 0x33);
    MediaFrameConverter converter(kOutWidth, kOutHeight, PixelFormat::RGB24);
    // A 4:2:0 frame of odd width has no chroma layout the converter reads.
    QVideoFrame odd(
        kWidth * kHeight * 2, QSize(kWidth - 1, kHeight), kWidth, QVideoFrame::Format_YUV420P);
    // Mapped, and with more bytes than 4:2:0 needs, so the odd width of 63 is what the refusal
    // rests on.
    ASSERT_TRUE(odd.map(QAbstractVideoBuffer::ReadOnly));
    EXPECT_EQ(converter.Convert(odd, out.data(), int(out.size())), 0);
    odd.unmap();
    // A format the surface never offers and that is no image.
    QVideoFrame jpeg(64, QSize(4, 4), 16, QVideoFrame::Format_Jpeg);
    ASSERT_TRUE(jpeg.map(QAbstractVideoBuffer::ReadOnly));
    EXPECT_EQ(converter.Convert(jpeg, out.data(), int(out.size())), 0);
    jpeg.unmap();
    // A destination too small for the frame.
    QVideoFrame frame = TwoColourFrame(PixelFormat::RGB24);
    // The frame itself is convertible; 1535 bytes are offered where 1536 are needed.
    EXPECT_EQ(converter.Convert(frame, out.data(), int(out.size()) - 1), 0);
    // All three refusals shared this buffer, so one check covers them.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 0x33; }));
    frame.unmap();
}

} // namespace
