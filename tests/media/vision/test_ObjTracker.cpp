// The compressive tracker on generated sequences: a textured patch moving over a quiet
// background, uniform frames, and box sizes that do not fit the frame.
#include "GuardedBuffer.h"
#include "media/image/PixelFormat.h"
#include "media/vision/ObjTracker.h"
#include "media/vision/ObjTracking.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr int Side = 60;

cv::Mat Background()
{
    cv::Mat background(Height, Width, CV_8UC1);
    cv::RNG rng(11);
    rng.fill(background, cv::RNG::UNIFORM, 90, 110);
    cv::GaussianBlur(background, background, cv::Size(5, 5), 0);
    return background;
}

// A bright blob off the centre with a dark bar: box sums change with every shift.
cv::Mat Patch()
{
    cv::Mat patch(Side, Side, CV_8UC1);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const double r2 = (x - 24.0) * (x - 24.0) + (y - 30.0) * (y - 30.0);
            patch.at<uchar>(y, x) = uchar(40 + 210 * std::exp(-r2 / (2 * 12.0 * 12.0)));
        }
    }
    cv::rectangle(patch, cv::Rect(42, 8, 8, 44), cv::Scalar(0), cv::FILLED);
    return patch;
}

cv::Mat FrameWithPatchAt(const cv::Point& corner)
{
    cv::Mat frame = Background();
    Patch().copyTo(frame(cv::Rect(corner, cv::Size(Side, Side))));
    return frame;
}

// The patch starts where the tracker's first box lies and drifts 3 right and 2 down a frame.
cv::Point PatchCorner(int frame)
{
    return { 130 + 3 * frame, 90 + 2 * frame };
}

struct Step
{
    cv::Rect box;
    int centre[2];
    int corners[4];
};

std::vector<Step> Track(int frames)
{
    cv::Mat first = FrameWithPatchAt(PatchCorner(0));
    ObjTracker* tracker = ObjTrackingInit(first.data, Width, Height, PixelFormat::Y8, 0.25f);
    std::vector<Step> steps;
    cv::Mat out(Height, Width, CV_8UC1);
    for (int i = 1; i <= frames; ++i) {
        const cv::Mat in = FrameWithPatchAt(PatchCorner(i));
        Step step {};
        ObjTrackingProcess(tracker, in.data, out.data, step.centre, step.corners);
        step.box = cv::Rect(step.corners[0], step.corners[1], step.corners[2] - step.corners[0],
            step.corners[3] - step.corners[1]);
        steps.push_back(step);
    }
    ObjTrackingClear(tracker);
    return steps;
}

} // namespace

TEST(ObjTracker, firstBox_isTheCentredSquareOfTheScaledHeight)
{
    cv::Mat frame = Background();
    ObjTracker tracker(Width, Height, PixelFormat::Y8);
    tracker.init(frame, 0.25f);
    EXPECT_EQ(tracker.box(), cv::Rect(130, 90, 60, 60));
}

TEST(ObjTracker, movingPatch_isFollowedWithinAFewPixels)
{
    // The tracker learns every offset within its positive radius (4) as the object, so it holds
    // the patch to within that radius, not to the pixel.
    const std::vector<Step> steps = Track(25);
    for (size_t i = 0; i < steps.size(); ++i) {
        const cv::Point expected = PatchCorner(int(i) + 1);
        EXPECT_LE(std::abs(steps[i].box.x - expected.x), 4)
            << "frame " << i + 1 << " box " << steps[i].box << " patch " << expected;
        EXPECT_LE(std::abs(steps[i].box.y - expected.y), 4)
            << "frame " << i + 1 << " box " << steps[i].box << " patch " << expected;
        EXPECT_EQ(steps[i].box.size(), cv::Size(Side, Side));
    }
}

TEST(ObjTracker, sameFrames_giveTheSameBoxesInEveryTracker)
{
    const std::vector<Step> first = Track(10);
    const std::vector<Step> second = Track(10);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].box, second[i].box) << "frame " << i + 1;
}

TEST(ObjTracker, uniformFrames_moveTheBoxToTheFirstCandidateInRowOrder)
{
    cv::Mat frame(Height, Width, CV_8UC1, cv::Scalar(77));
    ObjTracker* tracker = ObjTrackingInit(frame.data, Width, Height, PixelFormat::Y8, 0.25f);
    cv::Mat out(Height, Width, CV_8UC1);
    int centre[2] = {};
    int box[4] = {};
    ObjTrackingProcess(tracker, frame.data, out.data, centre, box);
    // Row 66 is the first within radius 25 of (130, 90) with room for a candidate: dx^2 < 49.
    EXPECT_EQ(box[0], 124);
    EXPECT_EQ(box[1], 66);
    EXPECT_EQ(box[2], 184);
    EXPECT_EQ(box[3], 126);
    EXPECT_EQ(centre[0], 154);
    EXPECT_EQ(centre[1], 96);
    ObjTrackingClear(tracker);
}

TEST(ObjTracker, output_isTheInputWithTheBoxDrawnGreen)
{
    cv::Mat grey = FrameWithPatchAt(PatchCorner(0));
    cv::Mat frame;
    cv::cvtColor(grey, frame, cv::COLOR_GRAY2BGR);
    ObjTracker* tracker = ObjTrackingInit(frame.data, Width, Height, PixelFormat::RGB24, 0.25f);
    cv::cvtColor(FrameWithPatchAt(PatchCorner(1)), frame, cv::COLOR_GRAY2BGR);
    GuardedBuffer out(static_cast<size_t>(Width * Height * 3));
    int centre[2] = {};
    int box[4] = {};
    ObjTrackingProcess(tracker, frame.data, out.data(), centre, box);
    ObjTrackingClear(tracker);

    cv::Mat expected = frame.clone();
    cv::rectangle(expected, cv::Rect(box[0], box[1], box[2] - box[0], box[3] - box[1]),
        cv::Scalar(0, 255, 0, 255), 1, cv::LINE_8, 0);
    EXPECT_TRUE(out.intact());
    EXPECT_EQ(0, std::memcmp(out.data(), expected.data, size_t(Width * Height * 3)));
    EXPECT_EQ(centre[0], int((box[2] - box[0]) * 0.5 + box[0]));
    EXPECT_EQ(centre[1], int((box[3] - box[1]) * 0.5 + box[1]));
}

TEST(ObjTracker, fourByteFrames_areReadRedFirst)
{
    const cv::Mat grey0 = FrameWithPatchAt(PatchCorner(0));
    const cv::Mat grey1 = FrameWithPatchAt(PatchCorner(1));
    // A frame whose first byte carries the picture and the others noise: read red first, it is
    // the grey picture itself, so the box matches the tracker of the grey frames.
    auto rgba = [](const cv::Mat& grey) {
        cv::Mat noise(grey.size(), CV_8UC1);
        cv::randu(noise, 0, 256);
        cv::Mat zero = cv::Mat::zeros(grey.size(), CV_8UC1);
        cv::Mat frame;
        cv::merge(std::vector<cv::Mat> { grey, zero, noise * 0, noise }, frame);
        return frame;
    };
    cv::Mat frame0 = rgba(grey0), frame1 = rgba(grey1);
    ObjTracker colour(Width, Height, PixelFormat::ARGB32);
    colour.init(frame0, 0.25f);
    colour.processFrame(frame1);

    cv::Mat expected0, expected1;
    cv::cvtColor(frame0, expected0, cv::COLOR_RGBA2GRAY);
    cv::cvtColor(frame1, expected1, cv::COLOR_RGBA2GRAY);
    ObjTracker reference(Width, Height, PixelFormat::Y8);
    reference.init(expected0, 0.25f);
    reference.processFrame(expected1);
    EXPECT_EQ(colour.box(), reference.box());
}

TEST(ObjTracker, nullHandles_doNothing)
{
    cv::Mat frame(Height, Width, CV_8UC1, cv::Scalar(5));
    cv::Mat out(Height, Width, CV_8UC1, cv::Scalar(9));
    int centre[2] = { -7, -7 };
    ObjTrackingProcess(nullptr, frame.data, out.data, centre, nullptr);
    ObjTrackingClear(nullptr);
    EXPECT_EQ(centre[0], -7);
    EXPECT_EQ(out.at<uchar>(0, 0), 9);
    EXPECT_EQ(ObjTrackingInit(nullptr, Width, Height, PixelFormat::Y8, 0.25f), nullptr);
    EXPECT_EQ(ObjTrackingInit(frame.data, 0, Height, PixelFormat::Y8, 0.25f), nullptr);
    EXPECT_EQ(ObjTrackingInit(frame.data, Width - 1, Height, PixelFormat::NV12, 0.25f), nullptr)
        << "a planar frame of odd width";
}

// A camera's planar frame of the picture: the luma plane, then chroma that the tracker does not
// read.
std::vector<uint8_t> PlanarFrame(const cv::Mat& luma)
{
    std::vector<uint8_t> frame(luma.total() * 3 / 2);
    std::memcpy(frame.data(), luma.data, luma.total());
    for (size_t i = luma.total(); i < frame.size(); ++i)
        frame[i] = uint8_t(60 + i % 7 * 20);
    return frame;
}

class PlanarTracking : public testing::TestWithParam<int>
{
};

// The usual camera frames (NV12, YUV420P and their kin): tracked on their luma plane, with the
// same boxes as Y8 frames of that plane; the output is the whole input frame with the box drawn
// into its luma plane.
TEST_P(PlanarTracking, followsTheLumaPlaneAsY8FramesDo)
{
    const std::vector<Step> reference = Track(8);
    std::vector<uint8_t> first = PlanarFrame(FrameWithPatchAt(PatchCorner(0)));
    ObjTracker* tracker = ObjTrackingInit(first.data(), Width, Height, GetParam(), 0.25f);
    ASSERT_NE(tracker, nullptr);
    GuardedBuffer out(first.size());
    for (int i = 1; i <= 8; ++i) {
        const cv::Mat luma = FrameWithPatchAt(PatchCorner(i));
        const std::vector<uint8_t> in = PlanarFrame(luma);
        int centre[2] = {};
        int corners[4] = {};
        ObjTrackingProcess(tracker, in.data(), out.data(), centre, corners);
        const Step& step = reference[size_t(i - 1)];
        ASSERT_EQ(std::vector<int>(corners, corners + 4),
            std::vector<int>(step.corners, step.corners + 4))
            << "frame " << i;
        EXPECT_EQ(centre[0], step.centre[0]);
        cv::Mat expected = luma.clone();
        cv::rectangle(expected, step.box, cv::Scalar(0, 255, 0, 255), 1, cv::LINE_8, 0);
        EXPECT_EQ(0, std::memcmp(out.data(), expected.data, luma.total())) << "frame " << i;
        EXPECT_EQ(
            0, std::memcmp(out.data() + luma.total(), in.data() + luma.total(), luma.total() / 2))
            << "the chroma is copied";
    }
    EXPECT_TRUE(out.intact());
    ObjTrackingClear(tracker);
}

INSTANTIATE_TEST_SUITE_P(ObjTracker, PlanarTracking,
    testing::Values(PixelFormat::NV12, PixelFormat::YUV420P, PixelFormat::YV12, PixelFormat::NV21),
    [](const testing::TestParamInfo<int>& info) { return "code" + std::to_string(info.param); });

// Box sizes and frames that leave no room: the tracker stays inside the frame and never reads
// a candidate that does not exist (AddressSanitizer builds check the reads).
struct DegenerateCase
{
    std::string name;
    int width, height;
    float boxScale;
};

class DegenerateBox : public testing::TestWithParam<DegenerateCase>
{
};

TEST_P(DegenerateBox, tracksInsideTheFrameWithoutOverreading)
{
    const DegenerateCase& c = GetParam();
    const size_t bytes = size_t(c.width * c.height);
    GuardedBuffer in(bytes, 0);
    cv::Mat view(c.height, c.width, CV_8UC1, in.data());
    cv::randu(view, 0, 256);
    ObjTracker* tracker
        = ObjTrackingInit(in.data(), c.width, c.height, PixelFormat::Y8, c.boxScale);
    ASSERT_NE(tracker, nullptr);
    GuardedBuffer out(bytes);
    for (int frame = 0; frame < 4; ++frame) {
        cv::randu(view, 0, 256);
        int centre[2] = {};
        int box[4] = {};
        ObjTrackingProcess(tracker, in.data(), out.data(), centre, box);
        EXPECT_GE(box[0], 0);
        EXPECT_GE(box[1], 0);
        EXPECT_LE(box[2], c.width);
        EXPECT_LE(box[3], c.height);
    }
    EXPECT_TRUE(in.intact());
    EXPECT_TRUE(out.intact());
    ObjTrackingClear(tracker);
}

INSTANTIATE_TEST_SUITE_P(ObjTracker, DegenerateBox,
    testing::Values(DegenerateCase { "scaleOne", 320, 240, 1.0f },
        DegenerateCase { "scaleJustBelowOne", 320, 240, 0.995f },
        DegenerateCase { "scaleAboveOne", 320, 240, 1.7f },
        DegenerateCase { "scaleZero", 320, 240, 0.0f },
        DegenerateCase { "sideBelowThree", 320, 240, 0.005f },
        DegenerateCase { "negativeScale", 320, 240, -0.5f },
        DegenerateCase { "wideFrameFullHeight", 400, 60, 1.0f },
        DegenerateCase { "tallFrameFullHeight", 60, 400, 1.0f },
        DegenerateCase { "smallestTrackableFrame", 5, 5, 1.0f },
        DegenerateCase { "frameTooSmallForAnyBox", 4, 3, 0.5f },
        DegenerateCase { "onePixel", 1, 1, 1.0f }),
    [](const testing::TestParamInfo<DegenerateCase>& info) { return info.param.name; });
