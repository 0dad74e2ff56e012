// YUV420P and NV12 sources, whose conversion the library chooses itself: checked within a small
// tolerance against libyuv, and exactly against the converter's own YV12 path and the luma
// plane.
#include "ConversionTestSupport.h"

#include <gtest/gtest.h>
#include <libyuv.h>
#include <string>

using namespace ConversionTest;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kLuma = kWidth * kHeight;
constexpr int kChroma = kLuma / 4;
// OpenCV and libyuv round BT.601 differently by a step or two.
constexpr int kTolerance = 3;

// A frame with smooth colour areas and noise, as cameras deliver.
Bytes TestFrameI420()
{
    Bytes frame = RandomBytes(size_t(kLuma * 3 / 2), 12);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            frame[size_t(y * kWidth + x)] = (unsigned char)(16 + (x * 3 + y * 2) % 220);
    }
    return frame;
}

// The same samples with the chroma planes in V, U order (YV12).
Bytes AsYv12(const Bytes& i420)
{
    Bytes yv12(i420.begin(), i420.begin() + kLuma);
    yv12.insert(yv12.end(), i420.begin() + kLuma + kChroma, i420.end());
    yv12.insert(yv12.end(), i420.begin() + kLuma, i420.begin() + kLuma + kChroma);
    return yv12;
}

// The same samples with one interleaved U, V plane (NV12).
Bytes AsNv12(const Bytes& i420)
{
    Bytes nv12(i420.begin(), i420.begin() + kLuma);
    for (int i = 0; i < kChroma; ++i) {
        nv12.push_back(i420[size_t(kLuma + i)]);
        nv12.push_back(i420[size_t(kLuma + kChroma + i)]);
    }
    return nv12;
}

Bytes Convert(const Bytes& source, int srcFormat, int dstFormat, bool swap)
{
    GuardedBuffer dst { size_t(DestinationBytesPerPixel(dstFormat) * kLuma) };
    const int result = SimOLMO_ColorFormatConversion(dst.data(), dst.size(), dstFormat,
        source.data(), int(source.size()), srcFormat, kWidth, kHeight, swap);
    EXPECT_EQ(result, dst.size());
    EXPECT_TRUE(dst.intact());
    return dst.contents();
}

// Packs 4-byte pixels (blue or red first, as given) into 555 words the way OpenCV's BGR2BGR555
// does with the first byte in the low bits.
Bytes Pack555(const Bytes& fourByte)
{
    Bytes words;
    for (size_t i = 0; i < fourByte.size(); i += 4) {
        const int w
            = (fourByte[i] >> 3) | (fourByte[i + 1] >> 3) << 5 | (fourByte[i + 2] >> 3) << 10;
        words.push_back((unsigned char)(w & 0xFF));
        words.push_back((unsigned char)(w >> 8));
    }
    return words;
}

void ExpectClose(const Bytes& got, const Bytes& expected, int tolerance)
{
    ASSERT_EQ(got.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
    EXPECT_LE(worst, tolerance);
}

// 555 words compared field by field: one step of a 5-bit field is eight 8-bit steps.
void ExpectClose555(const Bytes& got, const Bytes& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); i += 2) {
        const int a = got[i] | got[i + 1] << 8, b = expected[i] | expected[i + 1] << 8;
        for (int shift : { 0, 5, 10 })
            worst = std::max(worst, std::abs(((a >> shift) & 31) - ((b >> shift) & 31)));
        EXPECT_EQ(a >> 15, 0);
    }
    EXPECT_LE(worst, 1);
}

enum class Layout { I420, NV12 };

// libyuv's result for a destination memory order: "ARGB" is B, G, R, A in memory, "ABGR"
// R, G, B, A, "RGB24" B, G, R and "RAW" R, G, B.
Bytes Libyuv(const Bytes& i420, Layout layout, const std::string& order)
{
    const Bytes nv12 = AsNv12(i420);
    const uint8_t* y = i420.data();
    const uint8_t* u = y + kLuma;
    const uint8_t* v = u + kChroma;
    const uint8_t* uv = nv12.data() + kLuma;
    const int bytes = order == "ARGB" || order == "ABGR" ? 4 : 3;
    Bytes out(size_t(bytes * kLuma));
    uint8_t* d = out.data();
    const int stride = bytes * kWidth, w = kWidth, h = kHeight, c = kWidth / 2;
    const bool i = layout == Layout::I420;
    if (order == "ARGB")
        i ? libyuv::I420ToARGB(y, w, u, c, v, c, d, stride, w, h)
          : libyuv::NV12ToARGB(y, w, uv, w, d, stride, w, h);
    else if (order == "ABGR")
        i ? libyuv::I420ToABGR(y, w, u, c, v, c, d, stride, w, h)
          : libyuv::NV12ToABGR(y, w, uv, w, d, stride, w, h);
    else if (order == "RGB24")
        i ? libyuv::I420ToRGB24(y, w, u, c, v, c, d, stride, w, h)
          : libyuv::NV12ToRGB24(y, w, uv, w, d, stride, w, h);
    else
        i ? libyuv::I420ToRAW(y, w, u, c, v, c, d, stride, w, h)
          : libyuv::NV12ToRAW(y, w, uv, w, d, stride, w, h);
    return out;
}

struct ChosenCase
{
    const char* name;
    int source;
    int destination;
    bool swap;
    const char* libyuvOrder; // the memory order the converter's result has
};

class ChosenConversion : public testing::TestWithParam<ChosenCase>
{
};

TEST_P(ChosenConversion, agreesWithLibyuvWithinTolerance)
{
    const ChosenCase& c = GetParam();
    const Bytes i420 = TestFrameI420();
    const Layout layout = c.source == 22 ? Layout::NV12 : Layout::I420;
    const Bytes source = c.source == 22 ? AsNv12(i420) : i420;
    const Bytes got = Convert(source, c.source, c.destination, c.swap);
    if (c.destination == 6)
        ExpectClose555(got, Pack555(Libyuv(i420, layout, c.libyuvOrder)));
    else
        ExpectClose(got, Libyuv(i420, layout, c.libyuvOrder), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ChosenConversion,
    testing::Values(ChosenCase { "YUV420P_to_ARGB32", 18, 1, false, "ARGB" },
        ChosenCase { "YUV420P_to_ARGB32_swapped", 18, 1, true, "ABGR" },
        ChosenCase { "YUV420P_to_RGB24", 18, 4, false, "RAW" },
        ChosenCase { "YUV420P_to_RGB24_swapped", 18, 4, true, "RGB24" },
        ChosenCase { "YUV420P_to_RGB555", 18, 6, false, "ARGB" },
        ChosenCase { "YUV420P_to_RGB555_swapped", 18, 6, true, "ABGR" },
        ChosenCase { "NV12_to_ARGB32", 22, 1, false, "ARGB" },
        ChosenCase { "NV12_to_ARGB32_swapped", 22, 1, true, "ABGR" },
        ChosenCase { "NV12_to_RGB24", 22, 4, false, "RAW" },
        ChosenCase { "NV12_to_RGB24_swapped", 22, 4, true, "RGB24" },
        ChosenCase { "NV12_to_RGB555", 22, 6, false, "ARGB" },
        ChosenCase { "NV12_to_RGB555_swapped", 22, 6, true, "ABGR" }),
    [](const testing::TestParamInfo<ChosenCase>& info) { return info.param.name; });

class PlanarLayouts : public testing::TestWithParam<int>
{
};

TEST_P(PlanarLayouts, yuv420pAndNv12MatchYv12OfTheSameSamples)
{
    const int destination = GetParam();
    const Bytes i420 = TestFrameI420();
    for (bool swap : { false, true }) {
        const Bytes yv12 = Convert(AsYv12(i420), 19, destination, swap);
        EXPECT_EQ(Convert(i420, 18, destination, swap), yv12) << "YUV420P, swap " << swap;
        EXPECT_EQ(Convert(AsNv12(i420), 22, destination, swap), yv12) << "NV12, swap " << swap;
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations, PlanarLayouts, testing::Values(1, 4, 6));

TEST(PlanarGrey, isTheLumaPlane)
{
    const Bytes i420 = TestFrameI420();
    const Bytes luma(i420.begin(), i420.begin() + kLuma);
    EXPECT_EQ(Convert(i420, 18, 28, false), luma);
    EXPECT_EQ(Convert(AsNv12(i420), 22, 28, true), luma);
}

} // namespace
