// The camera source on the desktop's virtual camera, through the QML viewfinder: frames reach the
// model one call late at the output size in R, G, B order, only through the model's own call,
// and the hand-over holds with the model thread asking at full rate.
#include "CameraTestSupport.h"
#include "app/devices/camera/SimCam.h"
#include "platform/devices/CameraList.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace CameraTest;

namespace {

constexpr int kOutWidth = 160;
constexpr int kOutHeight = 120;
constexpr int kFrameBytes = kOutWidth * kOutHeight * 3;

std::shared_ptr<const QorvPlatform::CameraList> PatternCamera()
{
    QorvPlatform::CameraDevice camera;
    EXPECT_TRUE(QorvPlatform::VirtualCamera(QorvPlatform::kVirtualCameraPattern, &camera));
    return std::make_shared<QorvPlatform::FixedCameraList>(
        QVector<QorvPlatform::CameraDevice> { camera });
}

class VirtualCamera : public testing::Test
{
protected:
    VirtualCamera()
    {
        CoreTest::MainWindow();
        Messages();
    }

    // A camera of the pattern, 320 x 240 grabbed, handed over at kOutWidth x kOutHeight.
    SimCam& Camera(int outWidth = kOutWidth, int outHeight = kOutHeight)
    {
        m_camera = std::make_unique<SimCam>(&m_host, &m_host, PatternCamera());
        EXPECT_EQ(m_camera->Initialize(0, 320, 240, outWidth, outHeight, 0, 0, 0, 0, 0, 0, 0), 0);
        return *m_camera;
    }

    Host m_host;
    std::unique_ptr<SimCam> m_camera;
};

TEST_F(VirtualCamera, framesArriveOneCallLateAtTheOutputSizeInRgbOrder)
{
    m_host.show();
    SimCam& camera = Camera();
    std::vector<unsigned char> buffer(kFrameBytes, 0xab);
    // The first call only asks; a second before the frame has come asks nothing more.
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), 0);
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), 0);
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(camera.FramesDelivered(), 1u) << "one request, one grab";
    EXPECT_EQ(buffer, std::vector<unsigned char>(kFrameBytes, 0xab))
        << "the GUI thread never writes the model's buffer";

    // The next call hands over the frame that the first asked for, and asks for the next.
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), kFrameBytes);
    const std::vector<Bar> bars = BarsAlongRow(buffer.data(), kOutWidth, 10);
    EXPECT_GE(bars.size(), 5u);
    EXPECT_TRUE(InPatternOrder(bars));
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 2; }));
    const std::vector<unsigned char> first = buffer;
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), kFrameBytes);
    EXPECT_TRUE(InPatternOrder(BarsAlongRow(buffer.data(), kOutWidth, 10)));
    EXPECT_EQ(Messages(), QStringList());
}

TEST_F(VirtualCamera, theBarsMoveBetweenFrames)
{
    m_host.show();
    SimCam& camera = Camera();
    std::vector<unsigned char> first(kFrameBytes), later(kFrameBytes);
    camera.GrabFrame(first.data(), kFrameBytes);
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 1; }));
    ASSERT_EQ(camera.GrabFrame(first.data(), kFrameBytes), kFrameBytes);
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 2; }));
    // A request made 300 ms later is grabbed 300 ms later.
    QTest::qWait(300);
    ASSERT_EQ(camera.GrabFrame(later.data(), kFrameBytes), kFrameBytes);
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 3; }));
    ASSERT_EQ(camera.GrabFrame(later.data(), kFrameBytes), kFrameBytes);
    EXPECT_NE(first, later);
}

TEST_F(VirtualCamera, aModelBufferSmallerThanTheFrameReceivesNothing)
{
    m_host.show();
    SimCam& camera = Camera(64, 48);
    unsigned char small[100];
    std::fill(std::begin(small), std::end(small), 0x5a);
    EXPECT_EQ(camera.GrabFrame(small, sizeof small), 0);
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 1; }));
    EXPECT_EQ(camera.GrabFrame(small, sizeof small), 0);
    EXPECT_TRUE(std::all_of(std::begin(small), std::end(small), [](auto v) { return v == 0x5a; }));
    // The frame was spent on the small buffer: the next call (after the next grab) gets one.
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 2; }));
    std::vector<unsigned char> buffer(64 * 48 * 3);
    EXPECT_EQ(camera.GrabFrame(buffer.data(), int(buffer.size())), 64 * 48 * 3);
}

TEST_F(VirtualCamera, aRequestBeforeTheViewfinderIsShownIsServedOnceItIs)
{
    SimCam& camera = Camera();
    std::vector<unsigned char> buffer(kFrameBytes);
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), 0);
    QTest::qWait(300);
    EXPECT_EQ(camera.FramesDelivered(), 0u);
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), 0) << "still waiting for its frame";
    m_host.show();
    ASSERT_TRUE(WaitFor([&] { return camera.FramesDelivered() == 1; }));
    EXPECT_EQ(camera.GrabFrame(buffer.data(), kFrameBytes), kFrameBytes);
}

// The model thread asks as fast as it can while the GUI thread grabs: every count it gets is a
// whole frame, and frames keep coming.
TEST_F(VirtualCamera, theModelThreadAskingAtFullRateGetsWholeFrames)
{
    m_host.show();
    SimCam& camera = Camera();
    std::atomic<bool> stop { false };
    std::atomic<int> frames { 0 };
    std::atomic<int> wrongCounts { 0 };
    std::atomic<int> outOfOrder { 0 };
    std::thread model([&] {
        std::vector<unsigned char> buffer(kFrameBytes);
        while (!stop.load(std::memory_order_relaxed)) {
            const int bytes = camera.GrabFrame(buffer.data(), kFrameBytes);
            if (bytes == 0)
                continue;
            ++frames;
            if (bytes != kFrameBytes)
                ++wrongCounts;
            if (!InPatternOrder(BarsAlongRow(buffer.data(), kOutWidth, 10)))
                ++outOfOrder;
        }
    });
    const bool enough = WaitFor([&] { return frames.load() >= 20; }, 30000);
    stop = true;
    model.join();
    EXPECT_TRUE(enough) << frames.load() << " frames";
    EXPECT_EQ(wrongCounts.load(), 0);
    EXPECT_EQ(outOfOrder.load(), 0);
}

struct RefusedCase
{
    const char* name;
    int index, width, height, outWidth, outHeight;
    bool reported;
};

class RefusedInitialize : public VirtualCamera, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedInitialize, returnsMinusOne)
{
    const RefusedCase& c = GetParam();
    SimCam camera(&m_host, &m_host, PatternCamera());
    EXPECT_EQ(
        camera.Initialize(c.index, c.width, c.height, c.outWidth, c.outHeight, 0, 0, 0, 0, 0, 0, 0),
        -1);
    unsigned char buffer[16];
    EXPECT_EQ(camera.GrabFrame(buffer, sizeof buffer), 0);
    EXPECT_EQ(Messages().size(), c.reported ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedInitialize,
    testing::Values(RefusedCase { "indexMinusOne", -1, 320, 240, 64, 48, false },
        RefusedCase { "indexOfTheCameraCount", 1, 320, 240, 64, 48, false },
        RefusedCase { "zeroOutputWidth", 0, 320, 240, 0, 48, true },
        RefusedCase { "negativeCaptureHeight", 0, 320, -240, 64, 48, true },
        RefusedCase { "outputSideAboveTheBound", 0, 320, 240, SimCam::kMaxSide + 1, 48, true }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
