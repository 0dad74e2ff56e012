#include "app/views/controls/SetValueParser.h"

#include "app/views/controls/ControlText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxDimensions = 4;
constexpr int64_t kMaxElements = int64_t(1) << 31;

// An index is a whole number ("2", "+2", "2.0"); anything else, "1.5" or "abc", is none, so the
// line cannot silently address element 0.
bool IndexField(const QString& field, int64_t& index)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(field.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 2e9)
        return false;
    index = int64_t(value);
    return true;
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

QString SetValueParser::LineForm(int dimCount)
{
    const int count = std::clamp(dimCount, 1, kMaxDimensions);
    if (count == 1)
        return "index,value";
    QString form;
    for (int k = 1; k <= count; ++k)
        form += QString("index%1,").arg(k);
    return form + "value";
}

QString SetValueParser::LineHint(int dimCount, const int32_t* dims)
{
    QString hint = "One element per line: " + LineForm(dimCount);
    if (dimCount < 1 || dimCount > kMaxDimensions || !dims)
        return hint;
    QStringList ranges;
    for (int k = 0; k < dimCount; ++k) {
        if (dims[k] < 1)
            return hint;
        ranges << QString("%1 from 0 to %2")
                      .arg(dimCount == 1 ? QString("index") : QString("index%1").arg(k + 1))
                      .arg(int64_t(dims[k]) - 1);
    }
    return hint + "\n" + ranges.join(", ");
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
        int64_t index = 0;
        if (!IndexField(fields[k], index) || index < 0 || index >= dims[k])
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
