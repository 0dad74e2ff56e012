#pragma once

#include <cstddef>
#include <cstdint>

// Whole ChaCha keystream blocks XORed into a buffer, several blocks at once where the CPU has
// vector units. Every path gives the same bytes as the block function run block after block
// (SimChaCha::HashCore); the portable path is that reference. The path is chosen once, on first
// use: the widest the CPU runs that also passes a known-answer check against the portable
// code, unless QORV_CHACHA_PATH ("portable", "sse2", "avx2", "avx512") names one the CPU has.
// Tests force a path with SetPath. Stateless apart from the chosen path, which any thread may
// read; set it only while no cipher is in use.
namespace ChaChaBlocks {

enum class Path { Portable, Sse2, Avx2, Avx512 };

// XORs `blocks` keystream blocks of `state` (constants, key, counter, nonce) over 64 * blocks
// bytes from `in` to `out` (out may equal in) and advances the 64-bit counter of words 12 and
// 13 by `blocks`.
using XorFunction
    = void (*)(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds);

void XorBlocks(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds);

Path ActivePath();
// False (and nothing changes) when the CPU cannot run the path or it fails its check.
bool SetPath(Path path);
bool Supported(Path path);
// The CPU (and the build) can run the path; Supported also asks that it pass its check.
bool CpuRuns(Path path);
const char* Name(Path path);
// The paths in order of width, for tests and benchmarks.
constexpr Path kAllPaths[] = { Path::Portable, Path::Sse2, Path::Avx2, Path::Avx512 };

// One path's kernel, or null where it is not built for this machine. Internal to the cipher.
XorFunction Kernel(Path path);

} // namespace ChaChaBlocks
