#pragma once

#include "media/olmo_global.h"

// Image operations on caller buffers, for model code and the application's camera frames.
// Buffers hold tightly packed frames of 8-bit channels, rows top to bottom; results are written
// straight into the caller's memory. The functions keep no state and may run on any threads at
// once for distinct buffers. A call with a null buffer, a size that is not positive, a channel
// count outside 1 to 4, a pixel format that is not a packed frame or a code that OpenCV refuses
// leaves the destination untouched; nothing is thrown or reported.
extern "C" {

// Resizes a srcWidth x srcHeight frame to dstWidth x dstHeight with an OpenCV interpolation
// code (0 nearest, 1 linear, 2 cubic, 3 area, 4 Lanczos); equal sizes copy the frame unchanged.
OLMO_EXPORT void SimOLMO_ResizeImage(const void* src, int srcWidth, int srcHeight, void* dst,
    int dstWidth, int dstHeight, int channels, int interpolation);

// In place: code 0 reverses the rows, a positive code the columns, a negative code both.
OLMO_EXPORT void SimOLMO_FlipImage(void* buffer, int width, int height, int channels, int flipCode);

// In place: code 0 turns 90 degrees clockwise, 1 a half turn, 2 90 degrees counter-clockwise,
// any other code leaves the buffer as it is. A quarter turn of a width x height frame leaves a
// height-wide, width-high frame in the same bytes.
OLMO_EXPORT void SimOLMO_RotateImage(
    void* buffer, int width, int height, int channels, int rotateCode);

// The source reduced to its edge pixels (3x3 box blur, then Canny with thresholds threshold and
// 3 x threshold, L1 norm) on black; both frames have the source's size and pixel format.
OLMO_EXPORT void SimOLMO_ImgEdgeDetect(
    void* dst, const void* src, int width, int height, int pixelFormat, int threshold);

// Correlates the source with a kernelSize x kernelSize float kernel (row by row), anchor at the
// centre, saturated into the destination of the same size and pixel format.
OLMO_EXPORT void SimOLMO_ImgCustomFilter(void* dst, const void* src, int width, int height,
    int pixelFormat, const float* kernel, int kernelSize);

} // extern "C"
