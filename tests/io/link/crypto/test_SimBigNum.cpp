/*
 * Pins down the multi-limb integer helpers: packing to and from bytes in both byte orders,
 * reduction, the zero test, and add, subtract and multiply. Numbers are arrays of 32-bit limbs
 * with the lowest limb first, and the caller passes the limb count along. Fixed values serve for
 * packing, reduction and the zero test, while the arithmetic test draws operands from a fixed seed
 * and compares the results as 128-bit integers through toWide.
 */
#include "io/link/crypto/SimBigNum.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using u128 = unsigned __int128;

// Starts at the top limb so that limbs[0] lands in the low 32 bits: { 2, 1 } gives 0x1_00000002.
// Four limbs fill the result; a fifth would push the highest one out.
u128 toWide(const uint32_t* limbs, size_t count)
{
    u128 value = 0;
    for (size_t i = count; i-- > 0;) {
        value = (value << 32) | limbs[i];
    }
    return value;
}

TEST(SimBigNum, packBE_rightAlignsWithLeadingZeros)
{
    const uint32_t limb = 0x01020304;
    uint8_t out[6] = { 9, 9, 9, 9, 9, 9 };
    SimBigNum::packBE(out, 6, &limb, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t> { 0, 0, 1, 2, 3, 4 }));
    uint8_t shortOut[2];
    SimBigNum::packBE(shortOut, 2, &limb, 1);
    EXPECT_EQ(std::vector<uint8_t>(shortOut, shortOut + 2), (std::vector<uint8_t> { 3, 4 }));
}

TEST(SimBigNum, packLE_padsAndCutsAtTheTop)
{
    const uint32_t limbs[2] = { 0x04030201, 0x08070605 };
    uint8_t out[10];
    SimBigNum::packLE(out, 10, limbs, 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 10),
        (std::vector<uint8_t> { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0 }));
    SimBigNum::packLE(out, 3, limbs, 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t> { 1, 2, 3 }));
}

TEST(SimBigNum, unpackBE_leftoverLeadingBytesFormTheNextLimb)
{
    // The last four bytes make limb 0; the two left over, AA BB, go to the low end of limb 1. The
    // 7s show that limb 2 is written with zero, not left alone.
    const uint8_t bytes[6] = { 0xAA, 0xBB, 0x01, 0x02, 0x03, 0x04 };
    uint32_t limbs[3] = { 7, 7, 7 };
    SimBigNum::unpackBE(limbs, 3, bytes, 6);
    EXPECT_EQ(limbs[0], 0x01020304u);
    EXPECT_EQ(limbs[1], 0x0000AABBu);
    EXPECT_EQ(limbs[2], 0u);
}

TEST(SimBigNum, unpackLE_ignoresBytesBeyondTheLimbs)
{
    const uint8_t bytes[6] = { 1, 2, 3, 4, 5, 6 };
    uint32_t limbs[1];
    SimBigNum::unpackLE(limbs, 1, bytes, 6);
    EXPECT_EQ(limbs[0], 0x04030201u);
    uint32_t wide[3] = { 7, 7, 7 };
    SimBigNum::unpackLE(wide, 3, bytes, 6);
    EXPECT_EQ(wide[1], 0x0605u);
    EXPECT_EQ(wide[2], 0u);
}

TEST(SimBigNum, reduceQ_ofQIsZero_ofQMinusOneIsUnchanged)
{
    const uint32_t q[2] = { 0xFFFFFFFB, 0x3 };
    uint32_t result[2];
    SimBigNum::reduceQ(result, q, q, 2);
    EXPECT_TRUE(SimBigNum::isZero(result, 2));
    const uint32_t below[2] = { 0xFFFFFFFA, 0x3 };
    SimBigNum::reduceQ(result, below, q, 2);
    EXPECT_EQ(result[0], below[0]);
    EXPECT_EQ(result[1], below[1]);
    // Result and operand are the same array here, so reduceQ has to cope with overwriting its own
    // input.
    uint32_t inPlace[2] = { 0xFFFFFFFD, 0x4 }; // q + 0x1_00000002
    SimBigNum::reduceQ(inPlace, inPlace, q, 2);
    EXPECT_EQ(inPlace[0], 2u);
    EXPECT_EQ(inPlace[1], 1u);
}

TEST(SimBigNum, isZero_looksAtEveryLimb)
{
    const uint32_t limbs[3] = { 0, 0, 1 };
    EXPECT_FALSE(SimBigNum::isZero(limbs, 3));
    EXPECT_TRUE(SimBigNum::isZero(limbs, 2));
    EXPECT_TRUE(SimBigNum::isZero(limbs, 0));
}

// Random two-limb operands checked against the compiler's 128-bit arithmetic.
TEST(SimBigNum, addSubMul_agreeWithWideArithmetic)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        uint32_t x[2] = { static_cast<uint32_t>(random()), static_cast<uint32_t>(random()) };
        uint32_t y[2] = { static_cast<uint32_t>(random()), static_cast<uint32_t>(random()) };
        if (round % 7 == 0) {
            x[0] = x[1] = 0xFFFFFFFF; // carries through every limb
        }
        const u128 wx = toWide(x, 2);
        const u128 wy = toWide(y, 2);

        uint32_t sum[2];
        const uint32_t carry = SimBigNum::add(sum, x, y, 2);
        // The carry belongs at bit 64: with x all ones and y = 5 the sum limbs hold 4 and the
        // carry is 1.
        ASSERT_EQ(toWide(sum, 2) | (static_cast<u128>(carry) << 64), wx + wy);

        uint32_t difference[2];
        const uint32_t borrow = SimBigNum::sub(difference, x, y, 2);
        ASSERT_EQ(borrow, wx < wy ? 1u : 0u);
        // wx - wy wraps at 128 bits but the limbs wrap at 64, hence the mask. For x = 1 and y = 2
        // both sides are 64 one bits, with borrow 1.
        ASSERT_EQ(toWide(difference, 2), (wx - wy) & ((static_cast<u128>(1) << 64) - 1));

        uint32_t product[4];
        SimBigNum::mul(product, x, 2, y, 2);
        ASSERT_EQ(toWide(product, 4), wx * wy);
    }
}

} // namespace
