/*
 * Converts between byte strings and arrays of 32-bit limbs and does carry-chained arithmetic on
 * them. The unpack functions zero the limbs and OR bytes into place, the pack functions read them
 * back through one byte accessor, and the arithmetic runs from the least significant limb up in
 * 64-bit intermediates. Nothing is kept between calls, so add and sub return what ran out of the
 * top limb.
 */
#include "io/link/crypto/SimBigNum.h"

namespace {

// Byte k of the number (k = 0 least significant), 0 beyond the limbs.
uint8_t byteOf(const uint32_t* limbs, size_t count, size_t k)
{
    // Byte 5 is limb 1 shifted down by 8; the bounds test lets callers ask for more bytes than the
    // number has.
    return k / 4 < count ? static_cast<uint8_t>(limbs[k / 4] >> (8 * (k % 4))) : 0;
}

void clearLimbs(uint32_t* limbs, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        limbs[i] = 0;
    }
}

} // namespace

void SimBigNum::unpackLE(uint32_t* limbs, size_t count, const uint8_t* bytes, size_t length)
{
    // The loop only ORs bits in, so old limb contents must go first.
    clearLimbs(limbs, count);
    for (size_t k = 0; k < length && k / 4 < count; ++k) {
        limbs[k / 4] |= static_cast<uint32_t>(bytes[k]) << (8 * (k % 4));
    }
}

void SimBigNum::unpackBE(uint32_t* limbs, size_t count, const uint8_t* bytes, size_t length)
{
    clearLimbs(limbs, count);
    for (size_t k = 0; k < length && k / 4 < count; ++k) {
        // With length 5 and one limb, bytes[4] becomes the lowest byte, bytes[1] the highest, and
        // bytes[0] is dropped.
        limbs[k / 4] |= static_cast<uint32_t>(bytes[length - 1 - k]) << (8 * (k % 4));
    }
}

void SimBigNum::packLE(uint8_t* bytes, size_t length, const uint32_t* limbs, size_t count)
{
    for (size_t k = 0; k < length; ++k) {
        bytes[k] = byteOf(limbs, count, k);
    }
}

void SimBigNum::packBE(uint8_t* bytes, size_t length, const uint32_t* limbs, size_t count)
{
    for (size_t k = 0; k < length; ++k) {
        bytes[length - 1 - k] = byteOf(limbs, count, k);
    }
}

uint32_t SimBigNum::add(uint32_t* result, const uint32_t* x, const uint32_t* y, size_t count)
{
    uint64_t carry = 0;
    for (size_t i = 0; i < count; ++i) {
        // Both limbs are read before result[i] is written, which is what permits aliasing.
        carry += static_cast<uint64_t>(x[i]) + y[i];
        result[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t SimBigNum::sub(uint32_t* result, const uint32_t* x, const uint32_t* y, size_t count)
{
    uint64_t borrow = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t difference = static_cast<uint64_t>(x[i]) - y[i] - borrow;
        result[i] = static_cast<uint32_t>(difference);
        // A negative difference wraps modulo 2^64 and so sets bit 32: 0 - 1 stores 0xFFFFFFFF and
        // borrows 1.
        borrow = (difference >> 32) & 1;
    }
    return static_cast<uint32_t>(borrow);
}

void SimBigNum::mul(
    uint32_t* result, const uint32_t* x, size_t xCount, const uint32_t* y, size_t yCount)
{
    clearLimbs(result, xCount + yCount);
    for (size_t i = 0; i < xCount; ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < yCount; ++j) {
            // The largest case, (2^32 - 1)^2 + 2 * (2^32 - 1), is exactly 2^64 - 1, so the sum
            // cannot overflow.
            carry += static_cast<uint64_t>(x[i]) * y[j] + result[i + j];
            result[i + j] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        // Earlier rows reached index i + yCount - 1 at most, so nothing is lost by assigning here.
        result[i + yCount] = static_cast<uint32_t>(carry);
    }
}

void SimBigNum::reduceQ(uint32_t* result, const uint32_t* x, const uint32_t* q, size_t count)
{
    // First pass: does x - q borrow? Second pass: subtract q masked by that answer, so the same
    // work is done whatever the values, and result may be x itself.
    uint64_t borrow = 0;
    for (size_t i = 0; i < count; ++i) {
        borrow = ((static_cast<uint64_t>(x[i]) - q[i] - borrow) >> 32) & 1;
    }
    const uint32_t keepQ = static_cast<uint32_t>(borrow) - 1; // all ones when no borrow
    borrow = 0;
    for (size_t i = 0; i < count; ++i) {
        // For q = 3, x = 5 gives a full mask and 2; x = 2 borrowed, so the mask is 0 and 2 stays.
        const uint64_t difference = static_cast<uint64_t>(x[i]) - (q[i] & keepQ) - borrow;
        result[i] = static_cast<uint32_t>(difference);
        borrow = (difference >> 32) & 1;
    }
}

bool SimBigNum::isZero(const uint32_t* x, size_t count)
{
    uint32_t any = 0;
    for (size_t i = 0; i < count; ++i) {
        any |= x[i];
    }
    return any == 0;
}
