#pragma once
// Internal to the multimedia library: the YUV444 equations sixteen pixels at a time with AVX2
// integer arithmetic (Yuv444Exact.h says how the integers give the formula's bytes); the few
// pixels where the formula's doubles fall below the exact value are flagged and redone one by
// one, so the bytes are identical to the formula's.

#include <cstdint>

namespace Yuv444Simd {

// Converts a leading part of `count` V, U, Y pixels into ARGB32 or RGB24 and returns how many
// pixels it did (0 on processors without AVX2, on other architectures and for other formats).
// It reads no byte past the `count` source pixels and writes none past the destination's.
std::int64_t Convert(
    unsigned char* dst, int dstFormat, const unsigned char* src, std::int64_t count);

} // namespace Yuv444Simd
