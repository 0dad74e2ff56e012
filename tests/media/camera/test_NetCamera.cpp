// The camera source in capture mode: an AVI file and an image sequence read frame by frame and
// compared with OpenCV's own reading and processing of the same files.
#include "CameraTestSupport.h"
#include "GuardedBuffer.h"
#include "media/camera/NetCameraExports.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <string>

using namespace CameraTestSupport;

namespace {

const cv::Size VideoSize(160, 120);
constexpr int FrameCount = 4;

std::string Folder()
{
    // The static initialiser runs once per process, and the process id in the name keeps parallel
    // test runs out of each other's files.
    static const std::string folder = [] {
        const std::string path = testing::TempDir() + "netcamera_" + std::to_string(::getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string Avi()
{
    static const std::string path = [] {
        const std::string file = Folder() + "/clip.avi";
        // Motion JPEG is lossy, so frames read back differ from PatternFrame; the tests therefore
        // compare with OpenCV's reading of the file. The writer is destroyed when the lambda
        // returns, which finishes the file before anyone opens it.
        cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, VideoSize);
        for (int i = 0; i < FrameCount; ++i)
            writer.write(PatternFrame(VideoSize, i));
        return file;
    }();
    return path;
}

std::string Sequence()
{
    static const std::string pattern = [] {
        for (int i = 0; i < FrameCount; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%03d.png", i);
            cv::imwrite(Folder() + name, PatternFrame(VideoSize, i));
        }
        // The result is the printf-style pattern itself, not a file name; cv::VideoCapture expands
        // it to frame_000.png, frame_001.png and so on.
        return Folder() + "/frame_%03d.png";
    }();
    return pattern;
}

struct CaptureCase
{
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    std::string name;
    int format;
    // The capture size is what the record asks for, which may differ from the 160x120 stored in
    // the files. The output size applies before orientation, so a quarter turn swaps its sides in
    // the delivered frame.
    cv::Size capture, output;
    Orientation orientation;
};

class CaptureFrames : public testing::TestWithParam<std::tuple<std::string, CaptureCase>>
{
};

} // namespace

TEST_P(CaptureFrames, equalOpenCvsOwnProcessingOfTheSameFrames)
{
    // Any source name other than "avi" selects the image sequence.
    const std::string source = std::get<0>(GetParam()) == "avi" ? Avi() : Sequence();
    const CaptureCase& c = std::get<1>(GetParam());
    _OLMO_MEDIA_INFO info = MediaInfo(c.format, c.capture, c.output, c.orientation);
    NetCamera* camera = nullptr;
    ASSERT_EQ(NCam_Initialize(&info, source.c_str(), &camera, false), 0);
    ASSERT_NE(camera, nullptr);
    cv::VideoCapture reference(source);
    ASSERT_TRUE(reference.isOpened());

    // Orientation never changes the area, so this holds for turned frames too: 90x60 in RGB24 is
    // 5400 pixels and 16200 bytes, whether delivered as 90x60 or 60x90.
    const int bytes = c.output.area() * PixelFormat::ChannelCount(c.format);
    for (int i = 0; i < FrameCount; ++i) {
        cv::Mat frame;
        // The reference reads one frame for each frame taken from the camera, so both stay at the
        // same position in the source.
        ASSERT_TRUE(reference.read(frame));
        // A new buffer for each frame keeps bytes left from the previous one from satisfying the
        // comparison.
        GuardedBuffer buffer(static_cast<size_t>(bytes));
        char* data = reinterpret_cast<char*>(buffer.data());
        ASSERT_EQ(NCam_GetData(&data, bytes, camera), bytes) << "frame " << i;
        const std::vector<unsigned char> expected = Expected(frame, info);
        ASSERT_EQ(expected.size(), size_t(bytes));
        EXPECT_EQ(0, std::memcmp(buffer.data(), expected.data(), expected.size())) << "frame " << i;
        EXPECT_TRUE(buffer.intact());
    }
    char* none = nullptr;
    // The loop has used up all FrameCount frames, and the end of the source is reported as 0, not
    // as the -1 of a null handle.
    EXPECT_EQ(NCam_GetData(&none, bytes, camera), 0) << "past the last frame";
    NCam_Delete(camera);
}

// Each case runs on both sources. The orientation numbers are flip1, rotate1, flip2, rotate2; a
// flip code of -1 or above wins over its rotate code, and otherwise a rotate code of 0 or above
// applies. So { 1, 0, -2, 1 } mirrors left to right, ignores the first rotate code, then turns by
// 180 degrees, while { -2, 0, -3, -1 } only turns 90 degrees clockwise.
INSTANTIATE_TEST_SUITE_P(NetCamera, CaptureFrames,
    testing::Combine(testing::Values("avi", "sequence"),
        testing::Values(
            CaptureCase { "rgb24SameSize", PixelFormat::RGB24, VideoSize, VideoSize, {} },
            CaptureCase { "argb32Halved", PixelFormat::ARGB32, VideoSize, { 80, 60 }, {} },
            CaptureCase {
                "y8FlippedBoth", PixelFormat::Y8, VideoSize, VideoSize, { -1, 0, -3, -1 } },
            CaptureCase { "rgb555MirroredThenHalfTurn", PixelFormat::RGB555, VideoSize, { 100, 70 },
                { 1, 0, -2, 1 } },
            CaptureCase {
                "rgb24QuarterTurn", PixelFormat::RGB24, VideoSize, { 90, 60 }, { -2, 0, -3, -1 } },
            CaptureCase { "y8NoStepForNegativeRotate", PixelFormat::Y8, VideoSize, VideoSize,
                { -2, -1, -2, -1 } },
            // The source delivers 160x120 whatever was asked: the frame is still scaled to the
            // output size rather than read past.
            CaptureCase { "deliveredSizeDiffersFromConfigured", PixelFormat::RGB24, { 64, 48 },
                { 64, 48 }, {} })),
    [](const testing::TestParamInfo<std::tuple<std::string, CaptureCase>>& info) {
        return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
    });

TEST(NetCamera, tooSmallDestination_isNotWrittenPast)
{
    _OLMO_MEDIA_INFO info = MediaInfo(PixelFormat::RGB24, VideoSize, VideoSize);
    NetCamera* camera = nullptr;
    ASSERT_EQ(NCam_Initialize(&info, Avi().c_str(), &camera, false), 0);
    // A full frame needs 160 * 120 * 3 = 57600 bytes, so 100 cannot hold it; the call must answer
    // 0 rather than deliver part of a frame.
    GuardedBuffer buffer(100);
    char* data = reinterpret_cast<char*>(buffer.data());
    EXPECT_EQ(NCam_GetData(&data, buffer.size(), camera), 0);
    EXPECT_TRUE(buffer.intact());
    NCam_Delete(camera);
}

TEST(NetCamera, missingFileOrBadRecord_givesMinusOneAndNull)
{
    _OLMO_MEDIA_INFO info = MediaInfo(PixelFormat::RGB24, VideoSize, VideoSize);
    // Starting from a non-null pointer shows that the failing call itself resets the handle to
    // null. The value is never dereferenced here.
    NetCamera* camera = reinterpret_cast<NetCamera*>(&info);
    EXPECT_EQ(NCam_Initialize(&info, "/nonexistent/clip.avi", &camera, false), -1);
    EXPECT_EQ(camera, nullptr);
    EXPECT_EQ(NCam_Initialize(nullptr, Avi().c_str(), &camera, false), -1);
    EXPECT_EQ(NCam_Initialize(&info, nullptr, &camera, false), -1);
    EXPECT_EQ(NCam_Initialize(&info, Avi().c_str(), nullptr, false), -1);
    _OLMO_MEDIA_INFO noOutput = MediaInfo(PixelFormat::RGB24, VideoSize, { 0, 0 });
    EXPECT_EQ(NCam_Initialize(&noOutput, Avi().c_str(), &camera, false), -1);
    const std::string tooLong(600, 'a');
    EXPECT_EQ(NCam_Initialize(&info, tooLong.c_str(), &camera, false), -1);
    EXPECT_EQ(camera, nullptr);
}

TEST(NetCamera, deviceIndexWithoutCameras_givesMinusOne)
{
    for (const char* index : { "0", "12", "x" }) {
        // atoi turns "x" into 0, so that entry checks for the same device node as "0". A skip
        // leaves the whole test, including the indexes not yet tried.
        const int number = std::atoi(index);
        if (std::filesystem::exists("/dev/video" + std::to_string(number)))
            GTEST_SKIP() << "this machine has a camera at index " << number;
        _OLMO_MEDIA_INFO info = MediaInfo(PixelFormat::RGB24, { 640, 480 }, { 640, 480 });
        NetCamera* camera = nullptr;
        EXPECT_EQ(NCam_Initialize(&info, index, &camera, false), -1) << index;
        EXPECT_EQ(camera, nullptr);
    }
}

TEST(NetCamera, nullHandles_answerMinusOneOrNothing)
{
    char* data = nullptr;
    EXPECT_EQ(NCam_GetData(&data, 10, nullptr), -1);
    // Passes by returning without a crash, since there is no result to check.
    NCam_Delete(nullptr);
}

TEST(NetCamera, streamModeWithoutAClient_failsWithinTheConnectWait)
{
    _OLMO_MEDIA_INFO info = MediaInfo(PixelFormat::RGB24, VideoSize, VideoSize);
    NetCamera* camera = reinterpret_cast<NetCamera*>(&info);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NCam_Initialize(&info, "http://127.0.0.1:9/stream", &camera, true), -1);
    EXPECT_EQ(camera, nullptr);
    // The limit covers the whole call, measured on a steady clock so that changes to the system
    // time cannot affect it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}
