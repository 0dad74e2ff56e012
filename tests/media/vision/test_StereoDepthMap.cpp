// The depth map on the Middlebury motorcycle pair against a direct StereoBM run.
#include "GuardedBuffer.h"
#include "VisionTestData.h"
#include "media/image/PixelFormat.h"
#include "media/vision/StereoDepthMapExports.h"

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

namespace {

// Builds the reference picture. The matcher's disparities are stretched so that the pair's own
// minimum becomes 0 and its maximum 255: for a range of -16 to 1008, a value of 240 becomes 256 *
// 255 / 1024 = 63.75, rounded to 64. Grey levels are therefore relative to one pair, not absolute
// depths.
cv::Mat DirectDepth(const cv::Mat& leftGrey, const cv::Mat& rightGrey)
{
    cv::Ptr<cv::StereoBM> matcher = VisionTestData::DirectStereoMatcher();
    cv::Mat disparity, depth;
    matcher->compute(leftGrey, rightGrey, disparity);
    cv::normalize(disparity, depth, 0, 255, cv::NORM_MINMAX, CV_8U);
    return depth;
}

// One row of the format table. toFrame is applied first, then toGrey on its result, so the
// reference starts from the very frame the depth map receives.
struct FormatCase
{
    std::string name;
    // A plain int, so that the table can also hold a code without a known layout, such as 99.
    int pixelFormat;
    int toFrame; // cvtColor code from the BGR photograph to the frame, -1 none
    int toGrey; // cvtColor code from the frame to grey, -1 none, kLumaPlane for 4:2:0 planes
};

// Negative, so the tests for a cvtColor code (>= 0) skip it, and different from -1, which means no
// conversion.
constexpr int kLumaPlane = -2;

class DepthMapFormats : public testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(DepthMapFormats, motorcyclePair_equalsDirectBlockMatching)
{
    const FormatCase& c = GetParam();
    cv::Mat left = cv::imread(VisionTestData::MotorcycleLeft, cv::IMREAD_COLOR);
    cv::Mat right = cv::imread(VisionTestData::MotorcycleRight, cv::IMREAD_COLOR);
    ASSERT_FALSE(left.empty()) << "python3-skimage provides " << VisionTestData::MotorcycleLeft;
    ASSERT_FALSE(right.empty());
    // Clearing the lowest bit rounds a side down to even: 741 becomes 740 and 500 stays. This has
    // to precede cvtColor, which rejects odd sizes for 4:2:0 output.
    if (c.toGrey == kLumaPlane) {
        // 4:2:0 frames have an even width and height.
        const cv::Rect even(0, 0, left.cols & ~1, left.rows & ~1);
        left = left(even).clone();
        right = right(even).clone();
    }
    if (c.toFrame >= 0) {
        cv::cvtColor(left, left, c.toFrame);
        cv::cvtColor(right, right, c.toFrame);
    }
    // A 4:2:0 Mat stores its chroma as extra rows below the luma: a 500 row picture becomes 750
    // rows, and 750 * 2 / 3 gives 500 back.
    const int h = c.toGrey == kLumaPlane ? left.rows * 2 / 3 : left.rows;
    // These share pixels with the frames, which is enough for Y8, where the frame is already the
    // grey picture.
    cv::Mat leftGrey = left, rightGrey = right;
    if (c.toGrey == kLumaPlane) {
        // I420 and YV12 differ only in the order of the two chroma planes, so the first h rows are
        // the luma in both.
        leftGrey = left.rowRange(0, h).clone();
        rightGrey = right.rowRange(0, h).clone();
    } else if (c.toGrey >= 0) {
        // The channel count changes, so cvtColor allocates a new Mat for the grey picture and the
        // frame passed to the depth map keeps its bytes.
        cv::cvtColor(left, leftGrey, c.toGrey);
        cv::cvtColor(right, rightGrey, c.toGrey);
    }
    const cv::Mat expected = DirectDepth(leftGrey, rightGrey);

    const int w = left.cols;
    // Takes the picture height h, not left.rows, which for planar frames counts the chroma rows
    // too.
    StereoDepthMap* map = StereoDepthMapInit(w, h, c.pixelFormat);
    ASSERT_NE(map, nullptr);
    GuardedBuffer output(static_cast<size_t>(w * h));
    StereoDepthMapProcess(map, left.data, right.data, output.data());
    StereoDepthMapClear(map);
    EXPECT_TRUE(output.intact());
    EXPECT_EQ(0, std::memcmp(output.data(), expected.data, size_t(w * h)));
    // Two black pictures would also compare equal, so over a quarter of the pixels must be
    // non-zero.
    EXPECT_GT(cv::countNonZero(expected), w * h / 4) << "the pair gives a real depth picture";
}

INSTANTIATE_TEST_SUITE_P(StereoDepthMap, DepthMapFormats,
    testing::Values(FormatCase { "rgb24", PixelFormat::RGB24, -1, cv::COLOR_BGR2GRAY },
        FormatCase { "y8", PixelFormat::Y8, cv::COLOR_BGR2GRAY, -1 },
        FormatCase { "argb32", PixelFormat::ARGB32, cv::COLOR_BGR2BGRA, cv::COLOR_BGRA2GRAY },
        FormatCase { "rgb555", PixelFormat::RGB555, cv::COLOR_BGR2BGR555, cv::COLOR_BGR5552GRAY },
        FormatCase { "yuv420p", PixelFormat::YUV420P, cv::COLOR_BGR2YUV_I420, kLumaPlane },
        FormatCase { "yv12", PixelFormat::YV12, cv::COLOR_BGR2YUV_YV12, kLumaPlane },
        // A code with no layout known here: four channels, blue first.
        FormatCase { "unknownCode", 99, cv::COLOR_BGR2BGRA, cv::COLOR_BGRA2GRAY }),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(StereoDepthMap, nullHandleOrBuffers_writeNothing)
{
    std::vector<unsigned char> frame(static_cast<size_t>(200 * 100), 7);
    // The fill of 3 differs from the frame's 7, so either a copied frame or a computed depth would
    // show in the first byte.
    GuardedBuffer output(static_cast<size_t>(200 * 100), 3);
    StereoDepthMapProcess(nullptr, frame.data(), frame.data(), output.data());
    StereoDepthMapClear(nullptr);
    StereoDepthMap* map = StereoDepthMapInit(200, 100, PixelFormat::Y8);
    ASSERT_NE(map, nullptr);
    StereoDepthMapProcess(map, nullptr, frame.data(), output.data());
    StereoDepthMapProcess(map, frame.data(), frame.data(), nullptr);
    StereoDepthMapClear(map);
    EXPECT_EQ(output.data()[0], 3);
    EXPECT_TRUE(output.intact());
}

TEST(StereoDepthMap, framesTooSmallForTheMatcher_leaveTheOutputUntouched)
{
    std::vector<unsigned char> frame(static_cast<size_t>(16 * 16), 50);
    GuardedBuffer output(static_cast<size_t>(16 * 16), 3);
    StereoDepthMap* map = StereoDepthMapInit(16, 16, PixelFormat::Y8);
    // A handle is given even for this size, so it falls to the process call to cope with frames
    // the matcher cannot handle.
    ASSERT_NE(map, nullptr);
    StereoDepthMapProcess(map, frame.data(), frame.data(), output.data());
    StereoDepthMapClear(map);
    EXPECT_TRUE(output.intact());
}

TEST(StereoDepthMap, unusableGeometry_givesNoHandle)
{
    EXPECT_EQ(StereoDepthMapInit(0, 100, PixelFormat::Y8), nullptr);
    EXPECT_EQ(StereoDepthMapInit(100, -1, PixelFormat::Y8), nullptr);
    // Width 101 cannot be halved for the chroma planes; the same width is no obstacle in formats
    // without subsampling.
    EXPECT_EQ(StereoDepthMapInit(101, 100, PixelFormat::YV12), nullptr) << "odd planar width";
}
