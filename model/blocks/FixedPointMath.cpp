#include "model/blocks/FixedPointMath.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kOne = 131072; // 1.0
constexpr int64_t kHalf = kOne / 2;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr double kE = 2.718281828459045;

// pi as 22/7, rounded to the nearest raw value.
constexpr int64_t kTwoPi = 823881; // 44/7
constexpr int64_t kPi = 411941; // 22/7
constexpr int64_t kHalfPi = 205970; // 11/7

constexpr int64_t kLn2 = 90852; // ln 2
constexpr int64_t kLn10 = 301804; // ln 10

// The square root iterates at most this often; the root then comes from an integer square root.
constexpr int kMaxNewtonSteps = 64;
// The logarithm series runs at most this many terms (its arguments need fewer than 40).
constexpr int kMaxLogTerms = 100;

// exp: the series is used from -1.0 up; above 10.0 the result is beyond the range. Between -9.5
// and -1.0 the result is the reciprocal of the series at the positive argument (the series
// itself loses its precision there, cancelling ever larger alternating terms); down to -13.0 it
// is the product of two halves; below that it is smaller than a third of the format's step.
constexpr int64_t kExpSaturateAbove = 10 * kOne;
constexpr int64_t kExpSeriesFrom = -kOne;
constexpr int64_t kExpReciprocalFrom = -19 * kHalf;
constexpr int64_t kExpHalvesFrom = -13 * kOne;

// The low 32 bits of a value, as two's complement, without an implementation-defined cast.
int32_t Wrap32(int64_t value)
{
    const uint32_t bits = static_cast<uint32_t>(static_cast<uint64_t>(value));
    if (bits <= static_cast<uint32_t>(kMax))
        return static_cast<int32_t>(bits);
    return -static_cast<int32_t>(~bits) - 1;
}

int32_t Saturate32(int64_t value)
{
    if (value > kMax)
        return kMax;
    if (value < kMin)
        return kMin;
    return static_cast<int32_t>(value);
}

// value / 2^17 rounded toward minus infinity: the arithmetic right shift, written so that it is
// defined for negative values.
int64_t FloorShift17(int64_t value)
{
    int64_t quotient = value / kOne;
    if (value % kOne != 0 && value < 0)
        --quotient;
    return quotient;
}

// Product in the format: 64-bit product shifted right by 17, low 32 bits.
int32_t Mul(int64_t a, int64_t b)
{
    return Wrap32(FloorShift17(a * b));
}

// Quotient in the format, saturated; a zero divisor gives 0.
int32_t DivSaturated(int64_t dividend, int64_t divisor)
{
    if (divisor == 0)
        return 0;
    return Saturate32(dividend * kOne / divisor);
}

int64_t IntegerSqrt(uint64_t n)
{
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n)
        --root;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return static_cast<int64_t>(root);
}

// The stop test lets Newton end up to a / 1024 away from a, which from 256.0 up is several steps
// of the root. From 0.25 up, where the format's own square tells neighbouring roots apart, the
// root is pulled to within one step of the exact root; below that the iteration's root, whose
// square in the format is already within one step of the input, stays as it is.
int64_t WithinOneStepOfRoot(int64_t a, int64_t x)
{
    if (a < kOne / 4)
        return x;
    const int64_t floorRoot = IntegerSqrt(static_cast<uint64_t>(a) * kOne);
    if (x < floorRoot)
        return floorRoot;
    if (x > floorRoot + 1)
        return floorRoot + 1;
    return x;
}

// ln(a) for a >= 0.5: reduction by e, then the series of ln(1 + t) with t = a - 1.
int32_t LogSeries(int64_t a)
{
    int64_t whole = 0;
    while (a > kOne) {
        a = static_cast<int64_t>(static_cast<double>(a) / kE);
        ++whole;
    }
    const int64_t t = a - kOne;
    int64_t sum = t;
    int64_t term = t;
    for (int n = 2; n < kMaxLogTerms; ++n) {
        term = -static_cast<int64_t>(Mul(term, t));
        const int64_t part = term / n;
        sum += part;
        if (part == 0)
            break;
    }
    return Wrap32(sum + whole * kOne);
}

// Taylor series of e^a, for a up to 10.0 (the sum may then exceed the format).
int64_t ExpSeries(int64_t a)
{
    int64_t sum = kOne;
    int64_t term = kOne;
    for (int64_t k = 1; term != 0; ++k) {
        term = FloorShift17((a / k) * term);
        sum += term;
    }
    return sum;
}

// Angle of a sine argument reduced to 0..pi/2, with the sign the full turn gives it.
int32_t SinOfTurn(int64_t angle)
{
    int64_t x = angle % kTwoPi;
    if (x < 0)
        x += kTwoPi;
    bool negate = false;
    if (x > kPi) {
        x -= kPi;
        negate = true;
    }
    if (x > kHalfPi)
        x = kHalfPi - (x - kHalfPi);
    const int64_t x2 = Mul(x, x);
    const int64_t x3 = Mul(x2, x);
    const int64_t x4 = Mul(x3, x);
    const int64_t x5 = Mul(x4, x);
    const int64_t result = x - x3 / 6 + x5 / 120;
    return Wrap32(negate ? -result : result);
}

} // namespace

int32_t fxdpt_sqrt(int32_t a)
{
    if (a <= 0)
        return 0;
    // Newton iteration from a / 2 until x^2 is within a / 512 of a; the error is kept in 64 bits
    // so that it cannot wrap for large values. The raw value 1 would start at 0 and stay there.
    int64_t x = a >> 1;
    if (x == 0)
        x = 1;
    const int64_t tolerance = a >> 9;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const int64_t error = FloorShift17(x * x) - a;
        const int64_t twice = 2 * x;
        x -= twice != 0 ? error * kOne / twice : 0;
        if (-tolerance <= error && error <= tolerance)
            return static_cast<int32_t>(WithinOneStepOfRoot(a, x));
    }
    // Small values whose integer iteration never lands within a tolerance of 0.
    return static_cast<int32_t>(IntegerSqrt(static_cast<uint64_t>(a) * kOne));
}

int32_t fxdpt_log(int32_t a)
{
    if (a <= 0)
        return -1;
    if (a == kOne)
        return 0;
    if (a >= kHalf)
        return LogSeries(a);
    // The series converges too slowly near 0: scale into [0.5, 1) by powers of 2 and take
    // ln 2 off for each.
    int64_t scaled = a;
    int64_t doublings = 0;
    while (scaled < kHalf) {
        scaled *= 2;
        ++doublings;
    }
    return Wrap32(LogSeries(scaled) - doublings * kLn2);
}

int32_t fxdpt_log10(int32_t a)
{
    if (a <= 0)
        return -1;
    return DivSaturated(fxdpt_log(a), kLn10);
}

int32_t fxdpt_exp(int32_t a)
{
    if (a > kExpSaturateAbove)
        return kMax;
    if (a >= kExpSeriesFrom)
        return Saturate32(ExpSeries(a));
    if (a >= kExpReciprocalFrom)
        return DivSaturated(kOne, ExpSeries(-static_cast<int64_t>(a)));
    if (a >= kExpHalvesFrom) {
        const int32_t half = a / 2;
        return Mul(fxdpt_exp(half), fxdpt_exp(a - half));
    }
    return 0;
}

int32_t fxdpt_pow(int32_t base, int32_t exponent)
{
    if (base == 0) {
        if (exponent > 0)
            return 0;
        return exponent == 0 ? static_cast<int32_t>(kOne) : kMax;
    }
    // |most negative| is one step beyond the range; the largest value stands in for it.
    const int32_t magnitude = base > 0 ? base : (base == kMin ? kMax : -base);
    const int64_t power = FloorShift17(static_cast<int64_t>(exponent) * fxdpt_log(magnitude));
    const int32_t result = fxdpt_exp(Saturate32(power));
    const bool oddWholePart = (static_cast<uint32_t>(exponent) & 0x20000u) != 0;
    return base < 0 && oddWholePart ? -result : result;
}

int32_t fxdpt_sin(int32_t angle)
{
    return SinOfTurn(angle);
}

int32_t fxdpt_cos(int32_t angle)
{
    return SinOfTurn(static_cast<int64_t>(angle) + kHalfPi);
}

int32_t fxdpt_tan(int32_t angle)
{
    const int32_t cosine = fxdpt_cos(angle);
    return cosine == 0 ? 0 : DivSaturated(fxdpt_sin(angle), cosine);
}

namespace {

// Arctangent steps: atan(2^-k) in degrees (three decimals) and half of it, raw.
constexpr uint32_t kAtanStep[12] = { 5898240, 3481927, 1839726, 933888, 468713, 234618, 117309,
    58720, 29360, 14680, 7340, 3670 };
constexpr uint32_t kAtanHalfStep[12]
    = { 2949120, 1740963, 919863, 466944, 234356, 117309, 58654, 29360, 14680, 7340, 3670, 1835 };
constexpr int kAtanSteps = 12;
constexpr uint32_t kDegrees90 = 90u << 17;
constexpr uint32_t kDegrees180 = 180u << 17;

} // namespace

int32_t fxdpt_atan2(int32_t first, int32_t second)
{
    if (first == 0 && second == 0)
        return 0;
    // Angles add up modulo 2^32; the pair is folded into the first quadrant in 64 bits so that
    // the rotation below cannot overflow.
    uint32_t angle = 0;
    int64_t p = first;
    int64_t q = second;
    if (p < 0) {
        p = -p;
        q = -q;
        angle = 0u - kDegrees180;
    }
    uint64_t a, b;
    if (q < 0) {
        a = static_cast<uint64_t>(p);
        b = static_cast<uint64_t>(-q);
        angle += kDegrees90; // (q, p) turned back by a quarter turn
    } else {
        a = static_cast<uint64_t>(q);
        b = static_cast<uint64_t>(p);
    }
    while ((a | b) < 0x20000u) {
        a <<= 1;
        b <<= 1;
    }
    bool stepped = false;
    for (int k = 0; k < kAtanSteps; ++k) {
        if (b > (a >> k)) {
            const uint64_t nextA = a + (b >> k);
            const uint64_t nextB = b - (a >> k);
            a = nextA;
            b = nextB;
            angle += kAtanStep[k];
            stepped = true;
        }
    }
    // What is left after the last step lies between 0 and the finest step: add half of it.
    if (stepped)
        angle += kAtanHalfStep[kAtanSteps - 1];
    return Wrap32(angle);
}

int fxdpt_str(int32_t a, char* text)
{
    static constexpr uint32_t kBitMillionths[17] = { 7, 15, 30, 61, 122, 244, 488, 976, 1953, 3906,
        7812, 15625, 31250, 62500, 125000, 250000, 500000 };
    int length = 0;
    uint32_t magnitude = static_cast<uint32_t>(a);
    if (a < 0) {
        text[length++] = '-';
        magnitude = 0u - magnitude;
    }
    text[length++] = static_cast<char>('0' + (magnitude >> 17) % 10);
    text[length++] = '.';
    uint32_t millionths = 0;
    for (int bit = 0; bit < 17; ++bit) {
        if (magnitude & (1u << bit))
            millionths += kBitMillionths[bit];
    }
    for (int place = 100000; place > 0; place /= 10)
        text[length++] = static_cast<char>('0' + millionths / place % 10);
    text[length++] = '\0';
    return length;
}
