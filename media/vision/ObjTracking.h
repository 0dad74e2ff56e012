#pragma once

#include "media/olmo_global.h"

#include <cstdint>

class ObjTracker;

// Object tracking for model code: one square box followed through frames of a fixed size and
// pixel format (4 RGB24, 6 RGB555, 28 Y8, 4-byte formats among others). A handle is used by one
// thread at a time. Frames are tightly packed, rows top to bottom.
extern "C" {

// Starts tracking the square of side height x boxScale in the middle of the frame; a side that
// does not fit the frame is clamped to it. Returns null, with a warning, for a null frame, a
// size that is not positive or a pixel format that is no packed frame.
OLMO_EXPORT ObjTracker* ObjTrackingInit(
    std::uint8_t* frame, int width, int height, int pixelFormat, float boxScale);

// Copies `in` to `out`, follows the object into it, draws the box (green, 1 pixel) into `out`
// and writes the box centre and its corners (left, top, right, bottom). A null tracker or frame
// does nothing.
OLMO_EXPORT void ObjTrackingProcess(
    ObjTracker* tracker, const std::uint8_t* in, std::uint8_t* out, int centre[2], int box[4]);

// Frees the tracker; null is ignored.
OLMO_EXPORT void ObjTrackingClear(ObjTracker* tracker);

} // extern "C"
