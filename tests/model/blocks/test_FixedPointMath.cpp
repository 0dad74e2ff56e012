/*
 * Checks fixed-point math on 32-bit integers in which 131072 stands for 1.0. Table rows pair a
 * function pointer with its arguments and an expected real number, and one parameterized body per
 * table converts, calls and compares. Separate tests then take the ranges where an iteration or a
 * fold can go astray: roots from 256 up, logarithms of zero and below, exponentials past the
 * range, the quadrants of atan2. A last table checks the text form. Rows marked exact can use
 * EXPECT_EQ because an int32_t divided by a power of two is exact in a double.
 */
#include "model/blocks/FixedPointMath.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// 1.0 in the raw format, 2^17. One raw step is therefore about 7.6e-6, and an int32_t reaches just
// under 16384.0.
constexpr int32_t kOne = 131072;

// Rounds to the nearest raw step, so 0.1 becomes 13107. The argument must stay within about 16384
// either way, or the result no longer fits the narrowing cast.
int32_t Raw(double value)
{
    return static_cast<int32_t>(std::lround(value * kOne));
}
double Real(int32_t raw)
{
    return static_cast<double>(raw) / kOne;
}

struct FxCase
{
    const char* name;
    int32_t (*function)(int32_t);
    int32_t argument;
    double expected;
    double tolerance; // 0: exact
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in the namespace
// of FxCase. Without it a failing row is reported as a dump of bytes.
void PrintTo(const FxCase& c, std::ostream* os)
{
    *os << c.name;
}

class FixedPointWorkedValues : public testing::TestWithParam<FxCase>
{
};

TEST_P(FixedPointWorkedValues, matchesTheWorkedValue)
{
    const FxCase& c = GetParam();
    const double got = Real(c.function(c.argument));
    if (c.tolerance == 0)
        EXPECT_EQ(got, c.expected) << c.name;
    else
        EXPECT_NEAR(got, c.expected, c.tolerance) << c.name;
}

// The expected values follow the functions' approximations, not the ideal results. The true root
// of raw 2 is raw 512, yet the row holds 599: 599 * 599 = 358801, which shifted right by 17 is 2
// again, so the square still matches the input.
INSTANTIATE_TEST_SUITE_P(Functions, FixedPointWorkedValues,
    testing::Values(FxCase { "sqrt 2", fxdpt_sqrt, 2 * kOne, 1.414215087890625, 0 },
        FxCase { "sqrt 100", fxdpt_sqrt, 100 * kOne, 10.00000762939453125, 0 },
        FxCase { "sqrt raw 2", fxdpt_sqrt, 2, 599.0 / kOne, 0 },
        FxCase { "sqrt 0", fxdpt_sqrt, 0, 0, 0 }, FxCase { "sqrt -1", fxdpt_sqrt, -kOne, 0, 0 },
        FxCase { "exp 0", fxdpt_exp, 0, 1.0, 0 },
        FxCase { "exp 1", fxdpt_exp, kOne, 2.71825408935546875, 0 },
        FxCase { "log 1", fxdpt_log, kOne, 0, 0 }, FxCase { "log 0", fxdpt_log, 0, -1.0 / kOne, 0 },
        FxCase { "log 2", fxdpt_log, 2 * kOne, 0.69317, 1e-5 },
        FxCase { "sin 0", fxdpt_sin, 0, 0, 0 }, FxCase { "sin 1", fxdpt_sin, kOne, 0.84167, 1e-5 },
        FxCase { "cos 0 (11/7 above pi/2)", fxdpt_cos, 0, 1.0045, 1e-4 },
        FxCase { "tan 0", fxdpt_tan, 0, 0, 0 }));

struct PairCase
{
    const char* name;
    int32_t (*function)(int32_t, int32_t);
    // Real numbers, unlike FxCase::argument, which is already raw; the test body converts both
    // with Raw.
    double first;
    double second;
    double expected;
    double tolerance;
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.name;
}

class FixedPointPairs : public testing::TestWithParam<PairCase>
{
};

TEST_P(FixedPointPairs, matchesTheWorkedValue)
{
    const PairCase& c = GetParam();
    const double got = Real(c.function(Raw(c.first), Raw(c.second)));
    if (c.tolerance == 0)
        EXPECT_EQ(got, c.expected) << c.name;
    else
        EXPECT_NEAR(got, c.expected, c.tolerance) << c.name;
}

// The atan2 rows pass y before x and expect degrees: 1,0 gives 90 and 0,1 gives 0.
INSTANTIATE_TEST_SUITE_P(Functions, FixedPointPairs,
    testing::Values(PairCase { "pow 2^3", fxdpt_pow, 2, 3, 8.0004, 1e-4 },
        PairCase { "pow -2^3", fxdpt_pow, -2, 3, -8.0004, 1e-4 },
        PairCase { "pow -2^2", fxdpt_pow, -2, 2, 4.0001, 1e-4 },
        PairCase { "atan2 1,1", fxdpt_atan2, 1, 1, 45.00298309326171875, 0 },
        PairCase { "atan2 1,0", fxdpt_atan2, 1, 0, 90.003, 1e-3 },
        PairCase { "atan2 0,1", fxdpt_atan2, 0, 1, 0, 0 },
        PairCase { "atan2 3,4", fxdpt_atan2, 3, 4, 36.865, 1e-3 },
        PairCase { "atan2 -1,-1", fxdpt_atan2, -1, -1, -134.997, 1e-3 },
        PairCase { "atan2 0,0", fxdpt_atan2, 0, 0, 0, 0 }));

// Faults of the plain iteration: these must be right, and must come back at all.
TEST(FixedPointSqrt, isRightFrom256Up)
{
    EXPECT_NEAR(Real(fxdpt_sqrt(300 * kOne)), std::sqrt(300.0), 1e-4); // not 181.85
    EXPECT_NEAR(Real(fxdpt_sqrt(INT32_MAX)), 128.0, 1e-4);
}

namespace {

// Exact reference in integers: the largest root with root * root <= raw * 2^17. For raw = kOne the
// product is 2^34 and the root 2^17, again 1.0. The product stays below 2^48 for any int32_t
// input, so neither it nor the squares overflow. Expects raw to be zero or more.
int64_t FloorRoot(int64_t raw)
{
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(raw) * kOne));
    // The floating-point root is only a starting guess; the two loops move it down or up until the
    // integer inequality holds.
    while (root * root > raw * kOne)
        --root;
    while ((root + 1) * (root + 1) <= raw * kOne)
        ++root;
    return root;
}

} // namespace

// The stop test alone leaves Newton up to five steps off from 256.0 up.
TEST(FixedPointSqrt, largeValues_areWithinOneStepOfTheRoot)
{
    EXPECT_EQ(fxdpt_sqrt(0x7fffffff), 0x01000000); // root 0x00ffffff.ff, not 0x01000004
    EXPECT_EQ(fxdpt_sqrt(0x233d566d), 8802994); // floor root 8802993, not 8802999
}

// From 0.25 up, where the format's square tells neighbouring roots apart, every root is within
// one step; below, the square of the root in the format is within one step of the input.
TEST(FixedPointSqrt, wholeRange_isWithinOneStep)
{
    // The 64-bit counter lets the last addition pass INT32_MAX without overflow. Below 1.0 every
    // raw value is tried; above, a stride of 7919 keeps the run short.
    for (int64_t raw = 1; raw <= INT32_MAX; raw += raw < kOne ? 1 : 7919) {
        const int64_t root = fxdpt_sqrt(static_cast<int32_t>(raw));
        if (raw >= kOne / 4) {
            const int64_t floorRoot = FloorRoot(raw);
            // ASSERT stops at the first bad value, where EXPECT could report hundreds of
            // thousands.
            ASSERT_GE(root, floorRoot) << raw;
            ASSERT_LE(root, floorRoot + 1) << raw;
        } else {
            ASSERT_LE(std::llabs(((root * root) >> 17) - raw), 1) << raw;
        }
    }
    // The stride steps over INT32_MAX, so the top value is checked on its own.
    EXPECT_LE(fxdpt_sqrt(INT32_MAX) - FloorRoot(INT32_MAX), 1);
}

TEST(FixedPointSqrt, rawOneEndsWithARootWhoseSquareIsOneStep)
{
    const int64_t root = fxdpt_sqrt(1);
    // Any root from 363 to 511 passes, since those squares lie between 2^17 and 2^18 and shift
    // down to 1.
    EXPECT_EQ((root * root) >> 17, 1);
}

TEST(FixedPointLog, negativeValuesEndWithTheNoLogarithmAnswer)
{
    // The answer is one raw step below zero, not -1.0, and is the same one that log 0 gives in the
    // table.
    EXPECT_EQ(fxdpt_log(-kOne), -1);
    EXPECT_EQ(fxdpt_log(INT32_MIN), -1);
}

TEST(FixedPointLog, isRightNearZeroAndAtTheTop)
{
    EXPECT_NEAR(Real(fxdpt_log(1)), std::log(1.0 / kOne), 2e-4);
    EXPECT_NEAR(Real(fxdpt_log(100)), std::log(100.0 / kOne), 2e-4);
    EXPECT_NEAR(Real(fxdpt_log(INT32_MAX)), std::log(16384.0), 2e-4);
}

TEST(FixedPointLog10, givesTheDecimalLogarithm)
{
    EXPECT_EQ(fxdpt_log10(kOne), 0);
    EXPECT_NEAR(Real(fxdpt_log10(10 * kOne)), 1.0, 1e-4);
    EXPECT_NEAR(Real(fxdpt_log10(100 * kOne)), 2.0, 1e-4);
    EXPECT_EQ(fxdpt_log10(0), -1);
}

TEST(FixedPointExp, largeNegativeArgumentsGoToZero)
{
    EXPECT_LE(fxdpt_exp(-12 * kOne), 1); // e^-12 is 0.8 steps, not 1457.8
    EXPECT_NEAR(Real(fxdpt_exp(-5 * kOne)), std::exp(-5.0), 2e-5);
    EXPECT_EQ(fxdpt_exp(INT32_MIN), 0);
}

TEST(FixedPointExp, resultsBeyondTheRangeSaturate)
{
    // e^11 is about 59874, far above 16384. The largest argument whose result still fits is near
    // 9.7, the natural logarithm of 16384.
    EXPECT_EQ(fxdpt_exp(11 * kOne), INT32_MAX);
    EXPECT_EQ(fxdpt_exp(INT32_MAX), INT32_MAX);
}

TEST(FixedPointPow, baseZeroIsZeroNotOne)
{
    EXPECT_EQ(fxdpt_pow(0, 2 * kOne), 0);
    EXPECT_EQ(fxdpt_pow(0, kOne / 2), 0);
    EXPECT_EQ(fxdpt_pow(0, 0), kOne);
    // A negative power of zero has no finite value, so the top of the range stands for it.
    EXPECT_EQ(fxdpt_pow(0, -kOne), INT32_MAX);
}

TEST(FixedPointAtan2, secondFoldGivesTheRightQuadrant)
{
    EXPECT_NEAR(Real(fxdpt_atan2(kOne, -kOne)), 135.0, 0.03);
    EXPECT_NEAR(Real(fxdpt_atan2(-kOne, kOne)), -45.0, 0.03);
    EXPECT_NEAR(Real(fxdpt_atan2(0, -kOne)), 180.0, 0.03);
    EXPECT_NEAR(Real(fxdpt_atan2(-kOne, 0)), -90.0, 0.03);
}

TEST(FixedPointAtan2, finalCorrectionStaysWithinTheFinestStep)
{
    // Just below the diagonal only the 45-degree step is taken; half of it would give 67.5.
    EXPECT_NEAR(Real(fxdpt_atan2(785716134, 785712776)), 45.0, 0.03);
    EXPECT_NEAR(Real(fxdpt_atan2(INT32_MAX, INT32_MAX)), 45.0, 0.03);
}

struct StrCase
{
    double value;
    // Takes precedence over value when it is not 0, which lets a row name a bit pattern such as
    // INT32_MIN directly.
    int32_t raw;
    const char* text;
};

void PrintTo(const StrCase& c, std::ostream* os)
{
    *os << c.text;
}

class FixedPointText : public testing::TestWithParam<StrCase>
{
};

TEST_P(FixedPointText, writesTheFixedLayout)
{
    const StrCase& c = GetParam();
    char text[16];
    // Filling with a non-zero byte means the comparison can only succeed if the function writes
    // its own terminator.
    std::memset(text, 'X', sizeof text);
    const int32_t raw = c.raw != 0 ? c.raw : Raw(c.value);
    // The returned count includes the terminator: "1.500000" has 8 characters and gives 9.
    EXPECT_EQ(fxdpt_str(raw, text), static_cast<int>(std::strlen(c.text)) + 1);
    EXPECT_STREQ(text, c.text);
}

// The layout has a single digit before the point, so higher digits drop out: 12.5 is written as
// 2.500000, and INT32_MIN, which is -16384.0, as -4.000000.
INSTANTIATE_TEST_SUITE_P(Values, FixedPointText,
    testing::Values(StrCase { 1.5, 0, "1.500000" }, StrCase { -1.5, 0, "-1.500000" },
        StrCase { -0.25, 0, "-0.250000" }, StrCase { 0, 13107, "0.099997" },
        StrCase { 12.5, 0, "2.500000" }, StrCase { 0, INT32_MIN, "-4.000000" }));

} // namespace
