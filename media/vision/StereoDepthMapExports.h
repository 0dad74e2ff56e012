#pragma once

#include "media/olmo_global.h"

#include <cstdint>

class StereoDepthMap;

// Depth pictures for model code: an 8-bit grey image whose brightness follows the disparity
// between a left and a right frame of one scene (block matching, normalised to 0..255). A
// handle is used by one thread at a time.
extern "C" {

// Returns a handle for frames of this size and pixel format, or null, with a warning, for a
// size that is not positive or a format that is no packed frame.
OLMO_EXPORT StereoDepthMap* StereoDepthMapInit(int width, int height, int pixelFormat);

// Writes width x height bytes into `output`. A null handle or buffer, or frames the matcher
// refuses (smaller than its block and disparity range), leave the output untouched.
OLMO_EXPORT void StereoDepthMapProcess(StereoDepthMap* handle, const std::uint8_t* left,
    const std::uint8_t* right, std::uint8_t* output);

// Frees the handle; null is ignored.
OLMO_EXPORT void StereoDepthMapClear(StereoDepthMap* handle);

} // extern "C"
