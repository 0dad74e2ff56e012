#include "media/camera/NetCamera.h"

#include "media/camera/NetCameraExports.h"
#include "media/color/ColorFormatConversion.h"
#include "media/image/FrameGeometry.h"
#include "media/image/PixelFormat.h"

#include <QMutexLocker>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace {

// How long stream mode waits for its client to connect.
constexpr std::chrono::seconds ConnectWait(3);
// Largest streamed frame decoded: a header may claim any size, and the decoder would allocate
// for it before finding the data too short.
constexpr int MaxStreamSide = 8192;
constexpr std::int64_t MaxStreamPixels = std::int64_t(1) << 25;

// The frame as packed 8-bit blue, green, red, whatever the back end delivered.
void ToBgr24(cv::Mat& frame)
{
    if (frame.depth() != CV_8U) {
        const double scale = frame.depth() == CV_16U ? 1.0 / 256.0 : 1.0;
        frame.convertTo(frame, CV_8U, scale);
    }
    if (frame.channels() == 1)
        cv::cvtColor(frame, frame, cv::COLOR_GRAY2BGR);
    else if (frame.channels() == 4)
        cv::cvtColor(frame, frame, cv::COLOR_BGRA2BGR);
    if (!frame.isContinuous())
        frame = frame.clone();
}

} // namespace

NetCamera::NetCamera() = default;

NetCamera::~NetCamera()
{
    delete m_capture;
    m_stop = true;
    // A client that never returns from its receive call would hold this join; the contract is
    // that it stops once the receive callback answers 0.
    if (m_receiver.joinable())
        m_receiver.join();
    delete[] m_receiveBuffer;
}

int NetCamera::Initialize(const _OLMO_MEDIA_INFO* info, const char* source, bool streamMode)
{
    if (!info || !source || std::strlen(source) >= size_t(SourceCapacity))
        return -1;
    m_outputFormat = info->outputFormat;
    m_frameRate = info->frameRate;
    m_captureWidth = info->captureWidth;
    m_captureHeight = info->captureHeight;
    m_outputWidth = info->outputWidth;
    m_outputHeight = info->outputHeight;
    m_flipCode1 = info->flipCode1;
    m_flipCode2 = info->flipCode2;
    m_rotateCode1 = info->rotateCode1;
    m_rotateCode2 = info->rotateCode2;
    m_streamMode = streamMode;
    std::strcpy(m_source, source);
    // Frames are handed over at the output size, so it has to be a real frame.
    if (FrameGeometry::PackedBytes(m_outputWidth, m_outputHeight, 4) < 0)
        return -1;
    return streamMode ? OpenStream() : OpenCapture();
}

int NetCamera::OpenStream()
{
    m_receiveBuffer = new char[ReceiveCapacity];
    m_receiver = std::thread([this] {
        NetCamera_CurlInit(this);
        std::lock_guard<std::mutex> lock(m_startLock);
        m_receiverEnded = true;
        m_startChanged.notify_all();
    });
    // Wait for the client to connect; a client that ended without connecting ends the wait.
    std::unique_lock<std::mutex> lock(m_startLock);
    m_startChanged.wait_for(lock, ConnectWait, [this] { return m_connected || m_receiverEnded; });
    return m_connected ? 0 : -1;
}

int NetCamera::OpenCapture()
{
    m_capture = new cv::VideoCapture;
    bool opened = false;
    if (std::strlen(m_source) > 3)
        opened = m_capture->open(std::string(m_source), cv::CAP_ANY);
    else
        opened = m_capture->open(int(std::strtol(m_source, nullptr, 10)), cv::CAP_ANY);
    if (!opened)
        return -1;
    m_capture->set(cv::CAP_PROP_FRAME_WIDTH, m_captureWidth);
    m_capture->set(cv::CAP_PROP_FRAME_HEIGHT, m_captureHeight);
    m_capture->set(cv::CAP_PROP_FPS, m_frameRate);
    m_capture->set(cv::CAP_PROP_CONVERT_RGB, 1);
    return 0;
}

int NetCamera::GetFrame(char** buffer, int size)
{
    cv::Mat frame;
    if (m_streamMode) {
        if (!m_connected || !NextStreamFrame(frame))
            return 0;
    } else {
        if (!m_capture || !m_capture->isOpened())
            return -1;
        if (!m_capture->read(frame) || frame.empty())
            return 0;
    }
    if (!buffer || !*buffer)
        return 0;
    return Deliver(frame, *buffer, size);
}

// Takes what the client has received and decodes the latest whole JPEG frame in it.
bool NetCamera::NextStreamFrame(cv::Mat& frame)
{
    QByteArray jpeg;
    {
        QMutexLocker lock(&m_receiveLock);
        if (m_receiveCount < 1)
            return false;
        m_frameBytes.Feed(m_receiveBuffer, m_receiveCount);
        m_receiveCount = 0;
        jpeg = m_frameBytes.TakeFrame();
    }
    const cv::Size size = JpegStreamAssembler::FrameSize(jpeg);
    if (size.width < 1 || size.height < 1 || size.width > MaxStreamSide
        || size.height > MaxStreamSide || std::int64_t(size.width) * size.height > MaxStreamPixels)
        return false;
    const cv::Mat bytes(1, jpeg.size(), CV_8UC1, jpeg.data());
    frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
    return !frame.empty();
}

int NetCamera::Deliver(cv::Mat& frame, char* buffer, int size)
{
    ToBgr24(frame);
    // Scale whenever the frame is not at the output size, also when the source ignored the
    // requested capture size, so the converter never reads past the frame.
    const cv::Size output(m_outputWidth, m_outputHeight);
    if (m_captureWidth != m_outputWidth || m_captureHeight != m_outputHeight
        || frame.size() != output)
        cv::resize(frame, frame, output, 0, 0, cv::INTER_CUBIC);
    Orient(frame, m_flipCode1, m_rotateCode1);
    Orient(frame, m_flipCode2, m_rotateCode2);
    const int frameBytes = int(frame.total() * frame.elemSize());
    return SimOLMO_ColorFormatConversion(buffer, size, int(m_outputFormat), frame.data, frameBytes,
        PixelFormat::RGB24, m_outputWidth, m_outputHeight, m_outputFormat == PixelFormat::RGB24);
}

void NetCamera::Orient(cv::Mat& frame, int flipCode, int rotateCode)
{
    if (flipCode >= -1) {
        cv::flip(frame, frame, flipCode);
    } else if (rotateCode >= 0 && rotateCode <= cv::ROTATE_90_COUNTERCLOCKWISE) {
        cv::Mat turned;
        cv::rotate(frame, turned, rotateCode);
        frame = turned;
    }
}

void NetCamera::ReceiveBytes(const void* data, std::size_t count)
{
    if (!data || count == 0)
        return;
    QMutexLocker lock(&m_receiveLock);
    if (!m_receiveBuffer || count > std::size_t(ReceiveCapacity - 1 - m_receiveCount))
        return;
    std::memcpy(m_receiveBuffer + m_receiveCount, data, count);
    m_receiveCount += int(count);
}

void NetCamera::SetConnected(bool connected)
{
    std::lock_guard<std::mutex> lock(m_startLock);
    m_connected = connected;
    m_startChanged.notify_all();
}

int NetCamera::receivedBytes()
{
    QMutexLocker lock(&m_receiveLock);
    return m_receiveCount;
}
