/*
 * Decodes one element of model memory into a float or into display text. Both readers switch on
 * the type code to choose the load width, and go through LoadBits, so an element is fetched in one
 * piece while the model writes it. Reals are loaded as integers of the same width and then
 * reinterpreted; fixed-point values are scaled after the load.
 */
#include "app/views/shared/ModelValueRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

template <typename Bits> Bits LoadBits(const void* base, int64_t index)
{
    // Relaxed order keeps the single value whole but orders nothing between elements, so two reads
    // may come from different model steps. The index counts elements, not bytes.
    return __atomic_load_n(static_cast<const Bits*>(base) + index, __ATOMIC_RELAXED);
}

template <typename Real, typename Bits> Real LoadReal(const void* base, int64_t index)
{
    static_assert(sizeof(Real) == sizeof(Bits));
    // The atomic builtin takes integer types, so the bits are loaded first and copied into the
    // real.
    const Bits bits = LoadBits<Bits>(base, index);
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int SingleBits(int q)
{
    // A fraction count outside the range is pulled to its nearest limit: 40 scales as 30, and -1
    // as 0.
    return std::clamp(q, 0, 30);
}

int DoubleBits(int q)
{
    return std::clamp(q, 0, 62);
}

QString Real(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

int ModelElementSize(int dataType)
{
    switch (dataType) {
    case 3:
    case 7:
        return 4;
    case 4:
    case 8:
        return 8;
    case 6:
        return 2;
    default:
        return 1;
    }
}

float ReadModelFloat(const void* base, int64_t index, const ModelElementType& type)
{
    switch (type.dataType) {
    case 3:
        // A raw value of 384 with 8 fraction bits reads as 384 / 256 = 1.5.
        if (type.fixedPoint)
            return std::ldexp(
                float(LoadBits<int32_t>(base, index)), -SingleBits(type.fractionBits));
        return LoadReal<float, uint32_t>(base, index);
    case 4:
        if (type.fixedPoint)
            return float(
                std::ldexp(double(LoadBits<int64_t>(base, index)), -DoubleBits(type.fractionBits)));
        return float(LoadReal<double, uint64_t>(base, index));
    case 6:
        return float(LoadBits<int16_t>(base, index));
    case 7:
        return float(LoadBits<int32_t>(base, index));
    case 8:
        return float(LoadBits<int64_t>(base, index));
    default:
        return float(LoadBits<uint8_t>(base, index));
    }
}

QString ReadModelText(
    const void* base, int64_t index, const ModelElementType& type, bool realAsSingle)
{
    switch (type.dataType) {
    case 3:
        return Real(ReadModelFloat(base, index, type));
    case 4: {
        double value = type.fixedPoint
            ? std::ldexp(double(LoadBits<int64_t>(base, index)), -DoubleBits(type.fractionBits))
            : LoadReal<double, uint64_t>(base, index);
        // Narrowing can change the text despite the six digits: 1e-60 is below single precision's
        // range and shows as 0.
        return Real(realAsSingle ? double(float(value)) : value);
    }
    case 6:
        return QString::number(LoadBits<int16_t>(base, index));
    case 7:
        return QString::number(LoadBits<int32_t>(base, index));
    case 8:
        return QString::number(qlonglong(LoadBits<int64_t>(base, index)));
    default:
        return QString::number(LoadBits<uint8_t>(base, index));
    }
}
