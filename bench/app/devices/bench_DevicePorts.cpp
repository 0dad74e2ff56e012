// The model thread's cost of one camera or media-file port call that hands over a frame: the
// request check, the copy out of the frame slot into the model's buffer and the next request.
// Beside it a bare memcpy of the same bytes from a buffer just written, as the slot's is. Within
// each iteration both run once, the first to run alternating; before the port call the GUI
// thread's side is done untimed (its events, a frame published into the slot). Reported: the
// median nanoseconds of each and their ratio.
//
//   build/bench/bench_device_ports [--benchmark_repetitions=5]
#include "app/core/DataSingleton.h"
#include "app/core/MainWindowAccess.h"
#include "app/devices/camera/SimCam.h"
#include "app/devices/mediafile/SimAVFileRead.h"
#include "bench/support/BenchMainWindow.h"
#include "bench/support/TakeTurns.h"
#include "platform/devices/CameraList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <vector>

namespace {

// A buffer of `bytes` that starts `offset` bytes into a page. Two buffers whose starts are a few
// bytes apart modulo 4096 make the processor take loads from one for stores to the other (4K
// aliasing) and copy many times slower, so every copy here goes between buffers half a page
// apart: the floor's two, and the slot's and the model's (the slot's start a page).
class PageOffsetBuffer
{
public:
    PageOffsetBuffer(size_t bytes, size_t offset)
        : m_storage(bytes + 2 * 4096)
    {
        const auto base = reinterpret_cast<uintptr_t>(m_storage.data());
        m_data = m_storage.data() + ((4096 - base % 4096) % 4096) + offset;
    }
    unsigned char* data() { return m_data; }

private:
    std::vector<unsigned char> m_storage;
    unsigned char* m_data;
};

// Runs the port call and the memcpy in turns, each after its untimed preparation.
void PortBesideMemcpy(benchmark::State& state, size_t bytes,
    const std::function<void()>& preparePort, const std::function<int()>& port)
{
    PageOffsetBuffer source(bytes, 0), floorTarget(bytes, 2048);
    int wrong = 0;
    int turn = 0;
    const std::vector<double> medianMs = TakeTurns::MedianMilliseconds(state,
        { { preparePort, [&] { wrong += port() != int(bytes); } },
            { [&] { std::memset(source.data(), turn++ & 0xff, bytes); }, // freshly written
                [&] {
                    std::memcpy(floorTarget.data(), source.data(), bytes);
                    benchmark::DoNotOptimize(floorTarget.data());
                } } });
    const double portMedian = medianMs[0] * 1e6;
    const double floorMedian = medianMs[1] * 1e6;
    state.counters["port_ns"] = portMedian;
    state.counters["memcpy_ns"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0 ? portMedian / floorMedian : 0;
    state.counters["MB"] = double(bytes) / 1e6;
    if (wrong)
        state.SkipWithError("a port call did not hand over a whole frame");
}

// The camera at an output size of width x height (RGB888), its viewfinder never shown.
void CameraFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QorvPlatform::CameraDevice device;
    QorvPlatform::VirtualCamera(QorvPlatform::kVirtualCameraPattern, &device);
    QWidget host;
    new QHBoxLayout(&host);
    SimCam camera(&host, &host,
        std::make_shared<QorvPlatform::FixedCameraList>(
            QVector<QorvPlatform::CameraDevice> { device }));
    if (camera.Initialize(0, width, height, width, height, 0, 0, 0, 0, 0, 0, 0) != 0) {
        state.SkipWithError("camera refused");
        return;
    }
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    const size_t bytes = size_t(camera.FrameBytes());
    PageOffsetBuffer model(bytes, 2048);
    camera.GrabFrame(model.data(), int(bytes)); // the first request
    PortBesideMemcpy(
        state, bytes,
        [&] {
            QCoreApplication::processEvents(); // the wake's handler
            camera.FinishGrab(picture);
        },
        [&] { return camera.GrabFrame(model.data(), int(bytes)); });
}

// The media-file reader at width x height in ARGB32, playing; its frames handed over as the
// surface would.
void MediaFileFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QWidget parent;
    SimAVFileRead reader(&parent);
    if (!reader.Init(1, QORV_BENCH_CLIP, 1, 0, width, height, 0, 3, 0, 0, 0, 0)) {
        state.SkipWithError("clip refused");
        return;
    }
    reader.Start();
    QElapsedTimer waited;
    waited.start();
    while (reader.PlayerState() != QMediaPlayer::PlayingState && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    QVideoFrame frame(
        width * height * 4, QSize(width, height), width * 4, QVideoFrame::Format_ARGB32);
    frame.map(QAbstractVideoBuffer::ReadOnly);
    const size_t bytes = size_t(reader.NominalFrameBytes());
    PageOffsetBuffer model(bytes, 2048);
    reader.GrabFrame(model.data(), int(bytes)); // the first request
    PortBesideMemcpy(
        state, bytes, [&] { reader.DeliverFrame(frame); },
        [&] { return reader.GrabFrame(model.data(), int(bytes)); });
    frame.unmap();
}

BENCHMARK(CameraFrame)
    ->Args({ 160, 120 })
    ->Args({ 320, 240 })
    ->Args({ 640, 480 })
    ->Args({ 1280, 720 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MediaFileFrame)
    ->Args({ 160, 120 })
    ->Args({ 320, 240 })
    ->Args({ 640, 480 })
    ->Args({ 1280, 720 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_GSTREAMER_PLAYBIN_AUDIOSINK", "fakesink");
    // The converter's loops on the calling thread: no pool workers left spinning beside the timed
    // copies.
    cv::setNumThreads(0);
    QApplication app(argc, argv);
    static BenchMainWindow window;
    DataSingleton::Initialize(&window);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
