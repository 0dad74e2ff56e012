#include "app/views/controls/SetValueParser.h"

#include "app/views/controls/ControlText.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr int kMaxDimensions = 4;
constexpr int64_t kMaxElements = int64_t(1) << 31;

int IndexField(const QString& field)
{
    bool ok = false;
    const int index = field.trimmed().toInt(&ok, 10);
    return ok ? index : 0;
}

} // namespace

int64_t SetValueParser::ElementCount(int dimCount, const int32_t* dims)
{
    int64_t count = 1;
    for (int k = 0; k < std::min(dimCount, kMaxDimensions); ++k) {
        if (dims[k] <= 0)
            return 0;
        // Both factors stay at or below 2^31 here, so the product fits in 64 bits.
        count = std::min(count * dims[k], kMaxElements);
    }
    return count;
}

bool SetValueParser::ParseLine(
    const QString& line, int dimCount, const int32_t* dims, int64_t count, Entry& entry)
{
    const QStringList fields = line.trimmed().split(',', Qt::SkipEmptyParts);
    if (fields.size() != dimCount + 1)
        return false;
    // Horner from the slowest dimension; every index is below its size, so the position stays
    // below the product of the sizes, which is capped before it could overflow.
    int64_t position = 0;
    for (int k = dimCount - 1; k >= 0; --k) {
        const int index = IndexField(fields[k]);
        if (index < 0 || index >= dims[k])
            return false;
        position = position * dims[k] + index;
        if (position >= count)
            return false;
    }
    entry.position = int(position);
    entry.value = TypedNumber(fields.last());
    return true;
}

bool SetValueParser::Parse(
    const QString& text, int dimCount, const int32_t* dims, QVector<Entry>& entries)
{
    entries.clear();
    if (dimCount <= 0 || dimCount > kMaxDimensions || !dims)
        return false;
    const int64_t count = ElementCount(dimCount, dims);
    if (count < 1)
        return false;
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue; // a blank line, spaces or a carriage return only
        Entry entry {};
        if (!ParseLine(line, dimCount, dims, count, entry)) {
            entries.clear();
            return false;
        }
        entries.append(entry);
    }
    return !entries.isEmpty();
}
