#include "common/NumberHelpers.h"

#include <QRandomGenerator64>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {

// Each part gets three decimal places of its own, so 1.10.0 lies between 1.9.0 and 2.0.0.
constexpr quint32 kMajorWeight = 1000000;
constexpr quint32 kMinorWeight = 1000;
constexpr qlonglong kMaxMajor = 4294;
constexpr qlonglong kMaxMinorOrPatch = 999;

quint32 Part(const QStringList& parts, int index, int used, qlonglong max)
{
    if (index >= used)
        return 0;
    return quint32(std::clamp<qlonglong>(parts[index].toLongLong(), 0, max));
}

} // namespace

quint32 CalVersionInt(const QString& version, int partCount)
{
    const QStringList parts = version.split('.', Qt::KeepEmptyParts);
    int used = std::min(3, int(parts.size()));
    if (partCount >= 1 && partCount <= used)
        used = partCount;
    return Part(parts, 0, used, kMaxMajor) * kMajorWeight
        + Part(parts, 1, used, kMaxMinorOrPatch) * kMinorWeight
        + Part(parts, 2, used, kMaxMinorOrPatch);
}

quint32 GenerateRandomNumber(quint32 low, quint32 high)
{
    const quint32 r = QRandomGenerator64::global()->generate();
    if (low == high)
        return r;
    // The scaling runs in 64 bits, so no bounds overflow; swapped bounds give the same range.
    const quint32 from = std::min(low, high);
    const quint64 span = quint64(std::max(low, high) - from);
    return from + quint32((span * r) >> 32);
}

void* CopyByteArray(void* destination, const void* source, int count, bool reverse)
{
    if (count <= 0 || !destination || !source)
        return destination;
    if (!reverse) {
        std::memcpy(destination, source, size_t(count));
        return destination;
    }
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    for (int i = 0; i < count; ++i)
        to[count - 1 - i] = from[i];
    return destination;
}
