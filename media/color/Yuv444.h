#pragma once
// Internal to the multimedia library: the converter's own arithmetic for YUV444 sources
// (3 bytes per pixel in memory order V, U, Y).

#include <cstdint>

namespace Yuv444 {

// Converts `pixels` source pixels into as many destination pixels of ARGB32, RGB24, RGB555 or
// Y8; the caller has checked that both buffers hold them.
void Convert(unsigned char* dst, int dstFormat, const unsigned char* src, std::int64_t pixels);

} // namespace Yuv444
