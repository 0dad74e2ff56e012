/*
 * Exposes the object tracker as C functions round a raw handle that the caller owns. Create starts
 * the tracker on the first frame, so a handle is ready for Process at once; Process follows the
 * box in the output copy and reports it in pixels. Clear ends the handle's life.
 */
#include "media/OlmoExportEdge.h"
#include "media/OlmoReport.h"
#include "media/image/FrameGeometry.h"
#include "media/image/FrameReading.h"
#include "media/vision/ObjTracker.h"
#include "media/vision/ObjTracking.h"
#include "media/vision/TrackerFrame.h"

#include <memory>
#include <opencv2/imgproc.hpp>

namespace {

ObjTracker* Create(std::uint8_t* frame, int width, int height, int pixelFormat, float boxScale)
{
    if (!frame || FrameReading::FrameBytes(width, height, pixelFormat) < 0) {
        OlmoReport::Warning("Object tracking: frame refused (null, empty or of an odd size)");
        return nullptr;
    }
    auto tracker = std::make_unique<ObjTracker>(width, height, pixelFormat);
    // Wrap takes the height before the width, the reverse of the tracker's constructor.
    cv::Mat image = FrameGeometry::Wrap(frame, height, width, FrameReading::Channels(pixelFormat));
    tracker->init(image, boxScale);
    return tracker.release();
}

void Process(
    ObjTracker* tracker, const std::uint8_t* in, std::uint8_t* out, int centre[2], int box[4])
{
    if (!tracker || !in || !out)
        return;
    cv::Mat image = TrackerFrame::OutputFrame(
        in, out, tracker->width(), tracker->height(), tracker->pixelFormat());
    tracker->processFrame(image);
    const cv::Rect& r = tracker->box();
    // Drawn only after tracking, so the green outline does not enter the pixels that the tracker
    // learns from. An idle tracker still has its fixed box drawn and reported.
    cv::rectangle(image, r, cv::Scalar(0, 255, 0, 255), 1, cv::LINE_8, 0);
    if (centre) {
        // Fractions are cut off: x = 30 with width 41 gives 50.5, stored as 50.
        centre[0] = int(r.width * 0.5 + r.x);
        centre[1] = int(r.height * 0.5 + r.y);
    }
    if (box) {
        box[0] = r.x;
        box[1] = r.y;
        // Right and bottom lie one pixel past the box's last column and row.
        box[2] = r.x + r.width;
        box[3] = r.y + r.height;
    }
}

} // namespace

extern "C" {

ObjTracker* ObjTrackingInit(
    std::uint8_t* frame, int width, int height, int pixelFormat, float boxScale)
{
    return OlmoExportEdge::Call<ObjTracker*>(
        nullptr, [&] { return Create(frame, width, height, pixelFormat, boxScale); });
}

void ObjTrackingProcess(
    ObjTracker* tracker, const std::uint8_t* in, std::uint8_t* out, int centre[2], int box[4])
{
    OlmoExportEdge::Call([&] { Process(tracker, in, out, centre, box); });
}

void ObjTrackingClear(ObjTracker* tracker)
{
    OlmoExportEdge::Call([&] { delete tracker; });
}

} // extern "C"
