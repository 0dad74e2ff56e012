// Per-frame time of the object tracker, the face tracker and the depth map on 640x480 frames,
// beside the OpenCV calls each wraps, run in turns within every iteration so that load slows
// them alike. Each benchmark reports the mean milliseconds of the export and of its peer and
// their ratio. The object tracker is our own algorithm: its peers are the OpenCV steps it
// stands on (grey conversion and integral image) and OpenCV's own online tracker (MIL).
// Test data: Debian's opencv-data and python3-skimage.
#include "bench/support/TakeTurns.h"
#include "media/image/PixelFormat.h"
#include "media/vision/FaceTracking.h"
#include "media/vision/ObjTracking.h"
#include "media/vision/StereoDepthMapExports.h"
#include "tests/media/vision/VisionTestData.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/video/tracking.hpp>
#include <string>
#include <vector>

namespace {

const cv::Size FrameSize(640, 480);

cv::Mat Photo(const std::string& name)
{
    cv::Mat image = cv::imread(VisionTestData::SkimageData + name, cv::IMREAD_COLOR);
    if (image.empty())
        return cv::Mat(FrameSize, CV_8UC3, cv::Scalar(90, 120, 150));
    cv::resize(image, image, FrameSize, 0, 0, cv::INTER_AREA);
    return image;
}

// The photograph shifted by a few pixels per frame, so the tracker has something to follow.
std::vector<cv::Mat> Sequence(const cv::Mat& photo, int frames)
{
    std::vector<cv::Mat> sequence;
    for (int i = 0; i < frames; ++i) {
        const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 2 * i, 0, 1, i);
        cv::Mat frame;
        cv::warpAffine(photo, frame, shift, FrameSize, cv::INTER_LINEAR, cv::BORDER_REFLECT);
        sequence.push_back(frame);
    }
    return sequence;
}

// Runs the export and its peers in turns; reports the means and each peer's ratio.
void SideBySide(benchmark::State& state, const std::vector<std::string>& names,
    const std::vector<std::function<void()>>& work)
{
    const std::vector<double> ms = TakeTurns::MeanMilliseconds(state, work);
    state.counters[names[0] + "_ms"] = ms[0];
    for (size_t i = 1; i < work.size(); ++i) {
        state.counters[names[i] + "_ms"] = ms[i];
        state.counters["ratio_to_" + names[i]] = ms[0] / ms[i];
    }
}

void ObjectTracker(benchmark::State& state)
{
    const std::vector<cv::Mat> frames = Sequence(Photo("astronaut.png"), 64);
    cv::Mat first = frames[0].clone(), out = frames[0].clone();
    ObjTracker* tracker
        = ObjTrackingInit(first.data, FrameSize.width, FrameSize.height, PixelFormat::RGB24, 0.25f);
    cv::Ptr<cv::TrackerMIL> mil = cv::TrackerMIL::create();
    const int side = int(FrameSize.height * 0.25);
    mil->init(
        first, cv::Rect((FrameSize.width - side) / 2, (FrameSize.height - side) / 2, side, side));
    size_t next = 1, nextMil = 1;
    int centre[2], box[4];
    cv::Mat grey, integral;
    cv::Rect milBox;
    SideBySide(state, { "export", "greyAndIntegral", "opencvMil" },
        { [&] {
             ObjTrackingProcess(tracker, frames[next].data, out.data, centre, box);
             next = (next + 1) % frames.size();
         },
            [&] {
                cv::cvtColor(frames[next], grey, cv::COLOR_BGR2GRAY);
                cv::integral(grey, integral, CV_32F);
            },
            [&] {
                mil->update(frames[nextMil], milBox);
                nextMil = (nextMil + 1) % frames.size();
            } });
    ObjTrackingClear(tracker);
}

void FaceDetection(benchmark::State& state)
{
    const cv::Mat frame = Photo("astronaut.png");
    cv::Mat out = frame.clone();
    FaceTracker* tracker = FaceTrackingInit(
        FrameSize.width, FrameSize.height, PixelFormat::RGB24, VisionTestData::FrontalFace.c_str());
    if (!tracker) {
        state.SkipWithError("opencv-data's cascade is not installed");
        return;
    }
    cv::CascadeClassifier classifier(VisionTestData::FrontalFace);
    cv::Mat grey;
    std::vector<cv::Rect> faces;
    float cx, cy, area;
    SideBySide(state, { "export", "opencv" },
        { [&] { FaceTrackingProcess(tracker, frame.data, out.data, &cx, &cy, &area); },
            [&] {
                cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
                cv::equalizeHist(grey, grey);
                classifier.detectMultiScale(
                    grey, faces, 1.1, 2, cv::CASCADE_SCALE_IMAGE, cv::Size(60, 60), cv::Size());
            } });
    FaceTrackingClear(tracker);
}

void DepthMap(benchmark::State& state)
{
    const cv::Mat left = Photo("motorcycle_left.png");
    const cv::Mat right = Photo("motorcycle_right.png");
    cv::Mat output(FrameSize, CV_8UC1);
    StereoDepthMap* map = StereoDepthMapInit(FrameSize.width, FrameSize.height, PixelFormat::RGB24);
    cv::Ptr<cv::StereoBM> matcher = VisionTestData::DirectStereoMatcher();
    cv::Mat leftGrey, rightGrey, disparity, depth;
    SideBySide(state, { "export", "opencv" },
        { [&] { StereoDepthMapProcess(map, left.data, right.data, output.data); },
            [&] {
                cv::cvtColor(left, leftGrey, cv::COLOR_BGR2GRAY);
                cv::cvtColor(right, rightGrey, cv::COLOR_BGR2GRAY);
                matcher->compute(leftGrey, rightGrey, disparity);
                cv::normalize(disparity, depth, 0, 255, cv::NORM_MINMAX, CV_8U);
            } });
    StereoDepthMapClear(map);
}

} // namespace

BENCHMARK(ObjectTracker)
    ->Name("vision/objectTracker_640x480")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FaceDetection)
    ->Name("vision/faceDetection_640x480")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DepthMap)
    ->Name("vision/depthMap_640x480")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
