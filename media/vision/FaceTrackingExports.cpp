/*
 * Exposes the face tracker as C functions that pass a raw handle. Create refuses unusable frames
 * and cascades before a handle exists; Process works on the output copy and converts the face from
 * pixels to fractions. The caller owns the handle, so it must clear it once and not use it
 * afterwards.
 */
#include "media/OlmoExportEdge.h"
#include "media/OlmoReport.h"
#include "media/image/FrameGeometry.h"
#include "media/image/FrameReading.h"
#include "media/vision/FaceTracker.h"
#include "media/vision/FaceTracking.h"
#include "media/vision/TrackerFrame.h"

#include <memory>
#include <string>

namespace {

FaceTracker* Create(int width, int height, int pixelFormat, const char* cascadeFile)
{
    // A negative byte count signals refusal; testing it first avoids loading a cascade for such a
    // frame.
    if (FrameReading::FrameBytes(width, height, pixelFormat) < 0) {
        OlmoReport::Warning("Face tracking: frame size or format refused");
        return nullptr;
    }
    // The unique_ptr frees the tracker on the failure return and on an exception; release() at the
    // end passes ownership to the caller.
    auto tracker = std::make_unique<FaceTracker>(width, height, pixelFormat);
    bool loaded = false;
    try {
        loaded = tracker->Init(cascadeFile);
    } catch (...) {
        // A file that is no cascade makes OpenCV throw; it counts as not loaded.
    }
    if (!loaded) {
        const std::string text = std::string("Face tracking: cannot load cascade file: ")
            + (cascadeFile ? cascadeFile : "(none)");
        OlmoReport::Warning(text.c_str());
        return nullptr;
    }
    return tracker.release();
}

void Process(FaceTracker* tracker, const std::uint8_t* in, std::uint8_t* out, float* cx, float* cy,
    float* area)
{
    if (!tracker || !in || !out)
        return;
    cv::Mat image = TrackerFrame::OutputFrame(
        in, out, tracker->width(), tracker->height(), tracker->pixelFormat());
    tracker->ProcessFrame(image);
    // In a 400 x 200 frame, a 100 x 80 face at (50, 40) gives cx = 100 / 400 = 0.25, cy = 80 / 200
    // = 0.4 and area = 8000 / 80000 = 0.1.
    const cv::Rect face = tracker->face();
    // Each result pointer is optional and a null one is skipped.
    if (cx)
        *cx = float((face.width * 0.5 + face.x) / tracker->width());
    if (cy)
        *cy = float((face.height * 0.5 + face.y) / tracker->height());
    if (area)
        *area = float(face.width * face.height) / float(tracker->width() * tracker->height());
}

} // namespace

extern "C" {

FaceTracker* FaceTrackingInit(int width, int height, int pixelFormat, const char* cascadeFile)
{
    return OlmoExportEdge::Call<FaceTracker*>(
        nullptr, [&] { return Create(width, height, pixelFormat, cascadeFile); });
}

void FaceTrackingProcess(FaceTracker* tracker, const std::uint8_t* in, std::uint8_t* out, float* cx,
    float* cy, float* area)
{
    OlmoExportEdge::Call([&] { Process(tracker, in, out, cx, cy, area); });
}

void FaceTrackingClear(FaceTracker* tracker)
{
    OlmoExportEdge::Call([&] { delete tracker; });
}

} // extern "C"
