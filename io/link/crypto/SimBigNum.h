#pragma once

#include <cstddef>
#include <cstdint>

// Multi-precision helpers of the cipher toolkit. A number is an array of 32-bit limbs, least
// significant limb first, with an explicit limb count. No state; results may alias an input
// except for mul. Comparisons and selections run in time independent of the values.
class SimBigNum
{
public:
    SimBigNum() = delete;

    // Bytes as a little-endian number; bytes beyond 4 * count are ignored, missing ones are 0.
    static void unpackLE(uint32_t* limbs, size_t count, const uint8_t* bytes, size_t length);
    // Bytes as a big-endian number: limb 0 from the last four bytes; leading bytes that do not
    // fit into count limbs are ignored.
    static void unpackBE(uint32_t* limbs, size_t count, const uint8_t* bytes, size_t length);
    // Writes the number little-endian; extra output bytes are 0, a short output keeps the low
    // bytes.
    static void packLE(uint8_t* bytes, size_t length, const uint32_t* limbs, size_t count);
    // Writes the number big-endian, right-aligned; extra output bytes are leading zeros.
    static void packBE(uint8_t* bytes, size_t length, const uint32_t* limbs, size_t count);

    // result = x + y; returns the carry out (0 or 1).
    static uint32_t add(uint32_t* result, const uint32_t* x, const uint32_t* y, size_t count);
    // result = x - y; returns the borrow out (0 or 1).
    static uint32_t sub(uint32_t* result, const uint32_t* x, const uint32_t* y, size_t count);
    // result (xCount + yCount limbs) = x * y, schoolbook. result must not overlap x or y.
    static void mul(
        uint32_t* result, const uint32_t* x, size_t xCount, const uint32_t* y, size_t yCount);
    // result = x - q, or x when that subtraction borrows (reduces x < 2q); both passes always run.
    static void reduceQ(uint32_t* result, const uint32_t* x, const uint32_t* q, size_t count);
    // True when every limb is 0 (and for count 0).
    static bool isZero(const uint32_t* x, size_t count);
};
