#pragma once
// Internal to SimCryptoPoly1305: four Poly1305 chunks at once in AVX2 registers.

#include <cstddef>
#include <cstdint>

namespace Poly1305Avx2 {

// r, r^2, r^3, r^4 modulo 2^130 - 5, each fully reduced, as five 26-bit limbs.
struct Powers
{
    uint32_t limbs[4][5]; // [k] holds r^(k + 1)
};

// True when the CPU runs the kernel and the ChaCha block path in use is AVX2 or wider (the one
// setting that forces the vector paths).
bool Usable();

// Absorbs 4 * groups full chunks (each with the 2^128 bit) into h, given as two 64-bit words
// and a small third, partly reduced, exactly as one chunk after the other would. groups >= 1.
void Absorb(uint64_t h[3], const uint8_t* data, size_t groups, const Powers& powers);

} // namespace Poly1305Avx2
