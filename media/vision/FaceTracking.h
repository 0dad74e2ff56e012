#pragma once

#include "media/olmo_global.h"

#include <cstdint>

class FaceTracker;

// Face tracking for model code: the largest face in each frame of a fixed size and pixel
// format, found by an OpenCV cascade classifier. A handle is used by one thread at a time.
extern "C" {

// Loads the cascade file (path as given). Returns null, with a warning, when it does not load
// or the frame size or format cannot be tracked.
OLMO_EXPORT FaceTracker* FaceTrackingInit(
    int width, int height, int pixelFormat, const char* cascadeFile);

// Copies `in` to `out`, draws an ellipse round the largest face into `out` and writes its
// centre as fractions of the frame and its area as a fraction of the frame's (0: no face; the
// centre then gives the last face's top-left corner). A null tracker or frame does nothing.
OLMO_EXPORT void FaceTrackingProcess(FaceTracker* tracker, const std::uint8_t* in,
    std::uint8_t* out, float* cx, float* cy, float* area);

// Frees the tracker; null is ignored.
OLMO_EXPORT void FaceTrackingClear(FaceTracker* tracker);

} // extern "C"
