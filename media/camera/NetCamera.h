#pragma once
// Internal to the multimedia library: the camera and stream source behind NCam_*.
// Capture mode reads a file, an image sequence, a stream address or a device index through
// cv::VideoCapture on the caller's thread. Stream mode assembles JPEG frames from bytes that a
// stream client hands over on its own thread through ReceiveBytes (the receive lock guards the
// receive buffer); the camera joins that thread when it is destroyed. Deleted by its owner.

#include "media/camera/JpegStreamAssembler.h"
#include "media/camera/OlmoMediaInfo.h"

#include <QByteArray>
#include <QMutex>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <opencv2/core.hpp>
#include <thread>

namespace cv {
class VideoCapture;
}

class NetCamera
{
public:
    static constexpr int SourceCapacity = 512;
    static constexpr int ReceiveCapacity = 500000;

    NetCamera();
    ~NetCamera();
    NetCamera(const NetCamera&) = delete;
    NetCamera& operator=(const NetCamera&) = delete;

    // 0 when the source opened (stream mode: when a stream client connected within 3 seconds),
    // -1 otherwise.
    int Initialize(const _OLMO_MEDIA_INFO* info, const char* source, bool streamMode);
    // Bytes written into *buffer, 0 without a frame, -1 when the capture is not open.
    int GetFrame(char** buffer, int size);

    // The stream client's side: bytes received (kept while the buffer has room), the connected
    // flag, and whether it should stop.
    void ReceiveBytes(const void* data, std::size_t count);
    void SetConnected(bool connected);
    bool stopRequested() const { return m_stop.load(); }
    bool connected() const { return m_connected.load(); }
    int receivedBytes();

private:
    int OpenCapture();
    int OpenStream();
    bool NextStreamFrame(cv::Mat& frame);
    int Deliver(cv::Mat& frame, char* buffer, int size);
    void Orient(cv::Mat& frame, int flipCode, int rotateCode);

    char m_source[SourceCapacity] = {};
    QMutex m_receiveLock;
    std::atomic<bool> m_connected { false };
    char* m_receiveBuffer = nullptr;
    int m_receiveCount = 0;
    std::atomic<bool> m_stop { false };
    cv::VideoCapture* m_capture = nullptr;
    std::uint32_t m_outputFormat = 1;
    int m_frameRate = 0;
    int m_captureWidth = 0;
    int m_captureHeight = 0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_flipCode1 = 0;
    int m_flipCode2 = 0;
    int m_rotateCode1 = 0;
    int m_rotateCode2 = 0;
    bool m_streamMode = false;
    JpegStreamAssembler m_frameBytes { ReceiveCapacity };

    std::thread m_receiver;
    std::mutex m_startLock;
    std::condition_variable m_startChanged;
    bool m_receiverEnded = false;
};
