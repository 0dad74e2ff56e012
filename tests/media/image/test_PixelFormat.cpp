/*
 * Checks the channel count of each pixel code and how a raw frame of each code turns into grey. A
 * case names a code with its expected channels and byte count. FrameOf lays out one shared 4 x 2
 * picture in that code's bytes, along with the grey they stand for, and the parameterised test
 * wraps the bytes in a matrix and compares the result of FrameReading::ToGrey with that grey.
 * FrameOf uses OpenCV conversions and hand-placed bytes without calling FrameReading, so the two
 * sides stay independent.
 */
#include "media/image/FrameReading.h"
#include "media/image/PixelFormat.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

namespace {

TEST(PixelFormatChannels, followTheBytesOfEachPackedFormat)
{
    // Pairs of code and channel count. A 0 here does not stop FrameReading from reading the code:
    // 18 counts 0 as a packed format but is wrapped as one channel in the cases below, and 0 and
    // 99 as four.
    const int expected[][2] = {
        { 1, 4 },
        { 2, 4 },
        { 3, 4 },
        { 8, 4 },
        { 10, 4 },
        { 4, 3 },
        { 11, 3 },
        { 17, 3 },
        { 5, 2 },
        { 6, 2 },
        { 12, 2 },
        { 13, 2 },
        { 20, 2 },
        { 21, 2 },
        { 28, 1 },
        // planar, compressed, invalid and unknown codes are no packed frame
        { 0, 0 },
        { 18, 0 },
        { 19, 0 },
        { 22, 0 },
        { 23, 0 },
        { 30, 0 },
        { 99, 0 },
        { -1, 0 },
    };
    for (const auto& pair : expected)
        EXPECT_EQ(PixelFormat::ChannelCount(pair[0]), pair[1]) << "code " << pair[0];
}

// How edge detection, the trackers and the depth map read a frame of each code, checked on a
// 4 x 2 picture laid out in that format against grey formed independently.
struct ReadingCase
{
    const char* name;
    int code;
    int channels; // of the wrapped image
    int frameBytes; // of the whole 4 x 2 frame
};

class FrameReadingCases : public testing::TestWithParam<ReadingCase>
{
};

const cv::Mat& Picture()
{
    // The fixed seed gives every case the same pixels, and the static keeps them alive behind the
    // returned reference.
    static const cv::Mat picture = [] {
        cv::Mat bgr(2, 4, CV_8UC3);
        cv::RNG(3).fill(bgr, cv::RNG::UNIFORM, 0, 256);
        return bgr;
    }();
    return picture;
}

cv::Mat Grey(const cv::Mat& bgr)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// The picture as a frame of the case's format, and the grey the frame stands for.
void FrameOf(int code, std::vector<uint8_t>& frame, cv::Mat& expected)
{
    const cv::Mat& bgr = Picture();
    const cv::Mat luma = Grey(bgr);
    std::vector<uint8_t> bytes;
    // Copies the matrix's whole buffer, which equals its pixels only while rows carry no padding,
    // as in the freshly allocated matrices passed here. A view into a larger matrix would bring in
    // bytes from outside the view.
    auto append = [&](const cv::Mat& m) { bytes.insert(bytes.end(), m.datastart, m.dataend); };
    cv::Mat word565, word555, converted;
    cv::cvtColor(bgr, word565, cv::COLOR_BGR2BGR565); // red in the high bits
    cv::cvtColor(bgr, word555, cv::COLOR_BGR2BGR555);
    // Shares luma's buffer instead of copying it. A later cvtColor into expected has the same size
    // and type and so overwrites luma; the branches that do this take only the pixel count from
    // luma afterwards.
    expected = luma;
    switch (code) {
    case PixelFormat::Y8:
        append(luma);
        break;
    case PixelFormat::YUV420P:
    case PixelFormat::YV12:
    case PixelFormat::NV12:
    case PixelFormat::NV21:
        append(luma);
        // Four chroma bytes, 40, 90, 140 and 190, bring the 8 luma bytes to 12. Their plane order
        // differs between the four codes but cannot affect grey, so one branch serves them all.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(40 + 50 * i)); // chroma, not read for grey
        break;
    case PixelFormat::RGB24:
        append(bgr);
        break;
    case PixelFormat::BGR24:
        cv::cvtColor(bgr, converted, cv::COLOR_BGR2RGB);
        append(converted);
        break;
    case PixelFormat::YUV444:
        // Luma is the third byte of each pixel. The first two vary from pixel to pixel, so taking
        // grey from the wrong byte shows up.
        for (size_t i = 0; i < luma.total(); ++i)
            bytes.insert(bytes.end(), { uint8_t(200 - i), uint8_t(i * 9), luma.data[i] });
        break;
    case PixelFormat::Y16:
        // Luma is the second byte, the high half of a little-endian word; the low half runs 0, 31,
        // 62 and so on.
        for (size_t i = 0; i < luma.total(); ++i)
            bytes.insert(bytes.end(), { uint8_t(i * 31), luma.data[i] });
        break;
    case PixelFormat::RGB565:
    case PixelFormat::ARGB8565Premultiplied:
    case PixelFormat::BGRA5658Premultiplied:
        // Packing to 5 or 6 bits loses precision, so the expected grey comes from the packed words
        // and not from the full-depth picture.
        cv::cvtColor(word565, expected, cv::COLOR_BGR5652GRAY);
        for (size_t i = 0; i < luma.total(); ++i) {
            // OpenCV stores these words in host byte order, so low comes first only on a
            // little-endian machine.
            const uint8_t low = word565.data[2 * i], high = word565.data[2 * i + 1];
            if (code == PixelFormat::RGB565)
                bytes.insert(bytes.end(), { low, high });
            else if (code == PixelFormat::ARGB8565Premultiplied)
                bytes.insert(bytes.end(), { high, low, 255 });
            else
                bytes.insert(bytes.end(), { 255, low, high });
        }
        break;
    case PixelFormat::RGB555:
        append(word555);
        cv::cvtColor(word555, expected, cv::COLOR_BGR5552GRAY);
        break;
    case PixelFormat::BGR565:
    case PixelFormat::BGR555: {
        // The same colours with red in the low bits.
        const bool six = code == PixelFormat::BGR565;
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        // Swapping red and blue before packing puts red in the low bits, while the expected grey
        // still comes from the unswapped words.
        cv::cvtColor(rgb, converted, six ? cv::COLOR_BGR2BGR565 : cv::COLOR_BGR2BGR555);
        append(converted);
        cv::cvtColor(
            six ? word565 : word555, expected, six ? cv::COLOR_BGR5652GRAY : cv::COLOR_BGR5552GRAY);
        break;
    }
    case PixelFormat::UYVY:
        for (size_t i = 0; i < luma.total(); ++i)
            bytes.insert(bytes.end(), { uint8_t(i % 2 ? 90 : 160), luma.data[i] });
        break;
    default: // four channels, blue, green, red, alpha
        // Codes 0, 24, 30, 99 and -3 also land here, as the cases expect them to be read as 32-bit
        // pixels.
        cv::cvtColor(bgr, converted, cv::COLOR_BGR2BGRA);
        append(converted);
        cv::cvtColor(converted, expected, cv::COLOR_BGRA2GRAY);
        break;
    }
    frame = bytes;
}

TEST_P(FrameReadingCases, readsTheFormatsOwnLayoutAndTurnsItGrey)
{
    const ReadingCase& c = GetParam();
    EXPECT_EQ(FrameReading::Channels(c.code), c.channels);
    EXPECT_EQ(FrameReading::FrameBytes(4, 2, c.code), c.frameBytes);
    std::vector<uint8_t> frame;
    cv::Mat expected;
    FrameOf(c.code, frame, expected);
    // Must stop the test on a mismatch: the matrix below borrows the vector's memory without
    // knowing its length, so a short frame would be read past its end.
    ASSERT_EQ(int(frame.size()), c.frameBytes);
    // Covers 8 pixels of c.channels bytes each. For the planar codes that is the luma plane alone,
    // 8 of the 12 bytes.
    const cv::Mat wrapped(2, 4, CV_8UC(c.channels), frame.data());
    cv::Mat grey;
    // Every case passes the BGRA conversion, so the other layouts come out right only if the pixel
    // code decides how they are read.
    FrameReading::ToGrey(wrapped, c.code, grey, cv::COLOR_BGRA2GRAY);
    ASSERT_EQ(grey.type(), CV_8UC1);
    ASSERT_EQ(grey.size(), cv::Size(4, 2));
    // Red and blue swap places in 16-bit words, which OpenCV's fixed-point weights may round a
    // step apart.
    EXPECT_LE(cv::norm(grey, expected, cv::NORM_INF), 1.0)
        << "grey " << grey << "\nexpected " << expected;
}

// The names become test name suffixes, which GoogleTest requires to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(PixelFormat, FrameReadingCases,
    testing::Values(ReadingCase { "Y8", 28, 1, 8 }, ReadingCase { "YUV420P", 18, 1, 12 },
        ReadingCase { "YV12", 19, 1, 12 }, ReadingCase { "NV12", 22, 1, 12 },
        ReadingCase { "NV21", 23, 1, 12 }, ReadingCase { "RGB24", 4, 3, 24 },
        ReadingCase { "BGR24", 11, 3, 24 }, ReadingCase { "ARGB8565", 7, 3, 24 },
        ReadingCase { "BGRA5658", 14, 3, 24 }, ReadingCase { "YUV444", 17, 3, 24 },
        ReadingCase { "RGB565", 5, 2, 16 }, ReadingCase { "RGB555", 6, 2, 16 },
        ReadingCase { "BGR565", 12, 2, 16 }, ReadingCase { "BGR555", 13, 2, 16 },
        ReadingCase { "UYVY", 20, 2, 16 }, ReadingCase { "Y16", 29, 2, 16 },
        ReadingCase { "ARGB32", 1, 4, 32 }, ReadingCase { "BGR32", 10, 4, 32 },
        ReadingCase { "invalid", 0, 4, 32 }, ReadingCase { "IMC1", 24, 4, 32 },
        ReadingCase { "jpeg", 30, 4, 32 }, ReadingCase { "unknown", 99, 4, 32 },
        ReadingCase { "negative", -3, 4, 32 }),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

TEST(FrameReading, planarFramesOfAnOddSize_areRefused)
{
    EXPECT_EQ(FrameReading::FrameBytes(5, 4, PixelFormat::NV12), -1);
    EXPECT_EQ(FrameReading::FrameBytes(4, 3, PixelFormat::YUV420P), -1);
    EXPECT_EQ(FrameReading::FrameBytes(0, 4, PixelFormat::Y8), -1);
    // Packed frames may have odd sides: 5 x 3 pixels of 3 bytes make 45.
    EXPECT_EQ(FrameReading::FrameBytes(5, 3, PixelFormat::RGB24), 45);
}

} // namespace
