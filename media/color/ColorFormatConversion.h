#pragma once

#include "media/olmo_global.h"

// Converts one frame between pixel-format codes (1 ARGB32, 4 RGB24, 6 RGB555 and 28 Y8 as
// destinations). Keeps no state; calls for distinct buffers may run on any threads at once.
// Returns the bytes of the converted frame, 0 when a size is below 1 or the frame does not fit
// the sizes given, and for a pair without a conversion the count of a raw byte copy. It never
// reads more than srcSize bytes nor writes more than dstSize bytes.
extern "C" OLMO_EXPORT int SimOLMO_ColorFormatConversion(void* dst, int dstSize, int dstFormat,
    const void* src, int srcSize, int srcFormat, int width, int height, bool swapRedBlue);
