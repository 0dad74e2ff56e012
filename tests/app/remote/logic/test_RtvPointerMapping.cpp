#include "app/remote/logic/RtvPointerMapping.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using namespace RtvPointerMapping;

struct ScaleCase
{
    const char* name;
    int32_t requested;
    int32_t width;
    int32_t height;
};

class RtvScaleRule : public testing::TestWithParam<ScaleCase>
{
};

// A 1280 x 800 capture.
TEST_P(RtvScaleRule, givesTheFrameSize)
{
    const ScaleCase& c = GetParam();
    const Size size = ScaledSize(1280, 800, c.requested);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Scales, RtvScaleRule,
    testing::Values(ScaleCase { "zero", 0, 640, 400 }, ScaleCase { "above100", 101, 640, 400 },
        ScaleCase { "negative", -5, 640, 400 }, ScaleCase { "hundred", 100, 1280, 800 },
        ScaleCase { "one", 1, 12, 8 }, ScaleCase { "quarter", 25, 320, 200 },
        ScaleCase { "largest", INT_MAX, 640, 400 }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(RtvScaleRule, oddSizesDivideDownAndIgnoreTheAspect)
{
    const Size size = ScaledSize(333, 101, 33);
    EXPECT_EQ(size.width, 109); // 333 x 33 / 100
    EXPECT_EQ(size.height, 33);
}

TEST(RtvJpegQuality, staysWithinWhatTheEncoderTakes)
{
    EXPECT_EQ(JpegQuality(-20), 0);
    EXPECT_EQ(JpegQuality(0), 0);
    EXPECT_EQ(JpegQuality(50), 50);
    EXPECT_EQ(JpegQuality(100), 100);
    EXPECT_EQ(JpegQuality(INT_MAX), 100);
}

TEST(RtvWindowSize, isClampedToTheScreen)
{
    Size size = ClampWindowSize(5000, -3, 1280, 800);
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 1);
    size = ClampWindowSize(800, 600, 1280, 800);
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 600);
    size = ClampWindowSize(800, 600, 0, 0);
    EXPECT_EQ(size.width, 1);
    EXPECT_EQ(size.height, 1);
}

TEST(RtvPointer, fullScreenSpansTheScreenSize)
{
    Point at = ScreenPoint(1280, 1024, 5000, 10000);
    EXPECT_EQ(at.x, 640);
    EXPECT_EQ(at.y, 1024);
    at = ScreenPoint(1280, 1024, 1, 9999);
    EXPECT_EQ(at.x, 0); // integer division
    EXPECT_EQ(at.y, 1023);
    at = ScreenPoint(0, 0, 5000, 5000);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}

// A frame with a title bar: its top-left corner lies above and left of the window's origin.
TEST(RtvPointer, windowCornersLandOnTheFrameCornersClamped)
{
    const Point topLeft { -4, -28 };
    const Point bottomRight { 1283, 803 };
    Point at = WindowPoint(topLeft, bottomRight, 10000, 10000);
    EXPECT_EQ(at.x, 1283);
    EXPECT_EQ(at.y, 803);
    at = WindowPoint(topLeft, bottomRight, 0, 0);
    EXPECT_EQ(at.x, 0); // -4 clamped at 0
    EXPECT_EQ(at.y, 0);
    at = WindowPoint(topLeft, bottomRight, 5000, 5000);
    EXPECT_EQ(at.x, -4 + 1287 * 5000 / 10000);
    EXPECT_EQ(at.y, -28 + 831 * 5000 / 10000);
}

// Values from the wire are clamped to 0..10000 first, and nothing overflows.
TEST(RtvPointer, outOfRangeCoordinatesAreClamped)
{
    EXPECT_EQ(ClampPointer(-1), 0);
    EXPECT_EQ(ClampPointer(10001), 10000);
    const Point big = WindowPoint(Point { 0, 0 }, Point { INT_MAX, INT_MAX }, INT_MAX, INT_MIN);
    EXPECT_EQ(big.x, INT_MAX);
    EXPECT_EQ(big.y, 0);
    const Point screen = ScreenPoint(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(screen.x, INT_MAX);
    EXPECT_EQ(screen.y, INT_MAX);
}

} // namespace
