// The camera source on streams: a loopback HTTP server sending MJPEG read in capture mode, and
// the stream-mode receive path fed the way a stream client feeds it.
#include "CameraTestSupport.h"
#include "LoopbackListener.h"
#include "media/camera/NetCamera.h"
#include "media/camera/NetCameraExports.h"

#include <atomic>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace CameraTestSupport;

namespace {

const cv::Size StreamSize(160, 120);

std::vector<uchar> EncodedFrame(int index)
{
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", PatternFrame(StreamSize, index), jpeg, { cv::IMWRITE_JPEG_QUALITY, 95 });
    return jpeg;
}

std::string Part(const std::vector<uchar>& jpeg)
{
    return "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.size())
        + "\r\n\r\n" + std::string(jpeg.begin(), jpeg.end()) + "\r\n";
}

// Serves one client a multipart MJPEG stream of the same frame until it hangs up.
class MjpegServer
{
public:
    MjpegServer()
    {
        m_listener = LoopbackListener::Open(m_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~MjpegServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }

    std::string url() const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/stream.mjpg";
    }

private:
    void Serve()
    {
        const std::string part = Part(EncodedFrame(0));
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            char request[2048];
            (void)::recv(client, request, sizeof request, 0);
            const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: "
                                       "multipart/x-mixed-replace; boundary=frame\r\n\r\n";
            bool open = ::send(client, header.data(), header.size(), MSG_NOSIGNAL) > 0;
            for (int i = 0; open && !m_stop && i < 200; ++i) {
                open = ::send(client, part.data(), part.size(), MSG_NOSIGNAL) > 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ::close(client);
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

double MeanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return a.empty() ? 255 : sum / double(a.size());
}

} // namespace

TEST(NetCameraStream, loopbackMjpegStream_isReadAsFrames)
{
    MjpegServer server;
    // Grey output: JPEG decoders differ in how they spread the colour planes, not in luma.
    _OLMO_MEDIA_INFO info = MediaInfo(PixelFormat::Y8, StreamSize, StreamSize);
    NetCamera* camera = nullptr;
    ASSERT_EQ(NCam_Initialize(&info, server.url().c_str(), &camera, false), 0);
    const int bytes = StreamSize.area();
    std::vector<unsigned char> frame(static_cast<size_t>(bytes));
    char* data = reinterpret_cast<char*>(frame.data());
    ASSERT_EQ(NCam_GetData(&data, bytes, camera), bytes);
    ASSERT_EQ(NCam_GetData(&data, bytes, camera), bytes);
    NCam_Delete(camera);
    // Another JPEG decoder may round differently: the picture must match closely.
    const cv::Mat decoded = cv::imdecode(EncodedFrame(0), cv::IMREAD_COLOR);
    EXPECT_LT(MeanDifference(frame, Expected(decoded, info)), 2.0);
}

class StreamMode : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without a stream client the wait ends at once; the camera stays in stream mode with
        // its receive buffer, and the test plays the client.
        m_info = MediaInfo(PixelFormat::ARGB32, StreamSize, { 80, 60 }, { 1, 0, -3, -1 });
        ASSERT_EQ(m_camera.Initialize(&m_info, "client", true), -1);
        m_camera.SetConnected(true);
    }

    size_t Receive(const std::string& bytes)
    {
        return NetCamera_CurlRecvFunc(bytes.data(), 1, bytes.size(), &m_camera);
    }

    _OLMO_MEDIA_INFO m_info {};
    NetCamera m_camera;
};

TEST_F(StreamMode, receivedJpegPart_isDecodedScaledOrientedAndConverted)
{
    const std::vector<uchar> jpeg = EncodedFrame(1);
    const std::string part = Part(jpeg);
    EXPECT_EQ(Receive(part.substr(0, 100)), 100u);
    const int bytes = 80 * 60 * 4;
    std::vector<unsigned char> frame(static_cast<size_t>(bytes));
    char* data = reinterpret_cast<char*>(frame.data());
    EXPECT_EQ(m_camera.GetFrame(&data, bytes), 0) << "half a frame is no frame";
    EXPECT_EQ(Receive(part.substr(100)), part.size() - 100);
    ASSERT_EQ(m_camera.GetFrame(&data, bytes), bytes);
    EXPECT_EQ(frame, Expected(cv::imdecode(jpeg, cv::IMREAD_COLOR), m_info));
    EXPECT_EQ(m_camera.GetFrame(&data, bytes), 0) << "nothing new received";
}

TEST_F(StreamMode, bytesPastTheReceiveBuffer_areDroppedButAcknowledged)
{
    const std::string chunk(300000, 'z');
    EXPECT_EQ(Receive(chunk), chunk.size());
    EXPECT_EQ(Receive(chunk), chunk.size());
    EXPECT_EQ(m_camera.receivedBytes(), 300000);
    EXPECT_EQ(NetCamera_CurlRecvFunc(chunk.data(), 1, 0, &m_camera), 0u);
    EXPECT_EQ(NetCamera_CurlRecvFunc(chunk.data(), 1, 10, nullptr), 0u);
}

TEST_F(StreamMode, disconnectedCamera_givesNoFrame)
{
    const std::string part = Part(EncodedFrame(2));
    Receive(part);
    m_camera.SetConnected(false);
    std::vector<unsigned char> frame(80 * 60 * 4);
    char* data = reinterpret_cast<char*>(frame.data());
    EXPECT_EQ(m_camera.GetFrame(&data, int(frame.size())), 0);
}

TEST_F(StreamMode, frameClaimingAHugeSize_isRefusedBeforeDecoding)
{
    std::vector<uchar> jpeg = EncodedFrame(3);
    // Rewrite the start-of-frame header (FF C0, length, precision, height, width) to claim
    // 20000 x 20000 pixels, which the
    // decoder would allocate 1.2 GB for.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0x4E;
            jpeg[i + 6] = jpeg[i + 8] = 0x20;
            break;
        }
    }
    Receive(Part(jpeg));
    std::vector<unsigned char> frame(80 * 60 * 4);
    char* data = reinterpret_cast<char*>(frame.data());
    EXPECT_EQ(m_camera.GetFrame(&data, int(frame.size())), 0);
}
