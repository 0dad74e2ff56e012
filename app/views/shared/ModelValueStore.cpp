/*
 * Converts a control's value to the variable's type and writes it with one atomic store.
 * StoreModelValue widens its float and passes it on, so StoreModelDouble alone decides by type
 * code. Integer and fixed-point values go through SaturateTo before StoreBits, and reals are
 * stored as the bits of an integer of equal width.
 */
#include "app/views/shared/ModelValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <typename Int> Int SaturateTo(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits as doubles: -2^(n-1) is exact, and so is 2^(n-1), the first value past max.
    constexpr double low = double(std::numeric_limits<Int>::min());
    constexpr double high = -low;
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined in C++. For 32 bits, 3e9 gives 2147483647, while -2.9 passes both tests
    // and truncates to -2.
    if (value >= high)
        return std::numeric_limits<Int>::max();
    if (value <= low)
        return std::numeric_limits<Int>::min();
    return Int(value);
}

// One relaxed atomic store: a single aligned store of the variable's width.
template <typename Bits> void StoreBits(void* target, Bits bits)
{
    __atomic_store_n(static_cast<Bits*>(target), bits, __ATOMIC_RELAXED);
}

template <typename Real, typename Bits> void StoreReal(void* target, Real value)
{
    static_assert(sizeof(Real) == sizeof(Bits));
    Bits bits;
    // The builtin stores integers, so the real's bits are copied unchanged into one.
    std::memcpy(&bits, &value, sizeof bits);
    StoreBits<Bits>(target, bits);
}

} // namespace

int32_t SaturateToInt32(double value)
{
    return SaturateTo<int32_t>(value);
}

int64_t SaturateToInt64(double value)
{
    return SaturateTo<int64_t>(value);
}

void StoreModelValue(void* target, int dataType, bool fixedPoint, int fractionBits, float value)
{
    // A float is exact as a double, and code 3 rounds back to the same float.
    StoreModelDouble(target, dataType, fixedPoint, fractionBits, double(value));
}

void StoreModelDouble(void* target, int dataType, bool fixedPoint, int fractionBits, double value)
{
    switch (dataType) {
    case 3:
        // With 8 fraction bits, 0.3 scales to about 76.8 and is stored as 76. A product too large
        // for the integer, even an infinite one, saturates.
        if (fixedPoint)
            StoreBits<int32_t>(
                target, SaturateToInt32(std::ldexp(float(value), std::clamp(fractionBits, 0, 30))));
        else
            StoreReal<float, uint32_t>(target, float(value));
        break;
    case 4:
        if (fixedPoint)
            StoreBits<int64_t>(
                target, SaturateToInt64(std::ldexp(value, std::clamp(fractionBits, 0, 62))));
        else
            StoreReal<double, uint64_t>(target, value);
        break;
    case 6:
        // Saturation applies at 32 bits, and then the low 16 are kept, so a value past the 16-bit
        // range wraps: 40000 reads back as -25536.
        StoreBits<uint16_t>(target, uint16_t(uint32_t(SaturateToInt32(value)) & 0xFFFFu));
        break;
    case 7:
        StoreBits<int32_t>(target, SaturateToInt32(value));
        break;
    case 8:
        StoreBits<int64_t>(target, SaturateToInt64(value));
        break;
    default:
        // The low byte is kept in the same way: 300 stores 44 and -1 stores 255.
        StoreBits<uint8_t>(target, uint8_t(uint32_t(SaturateToInt32(value)) & 0xFFu));
        break;
    }
}
