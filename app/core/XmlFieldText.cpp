#include "app/core/XmlFieldText.h"

#include <cmath>
#include <limits>

namespace XmlFieldText {

QStringList SplitList(const QString& text, bool keepEmpty)
{
    return text.split('|', keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

int CountParts(const QString& text, bool keepEmpty)
{
    int parts = 0;
    int partLength = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('|')) {
            parts += keepEmpty || partLength > 0 ? 1 : 0;
            partLength = 0;
        } else {
            ++partLength;
        }
    }
    return parts + (keepEmpty || partLength > 0 ? 1 : 0);
}

float ToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway between FLT_MAX and the next power of two: from here up, rounding to nearest gives
    // infinity (the tie goes to the even neighbour, which is the infinity).
    const double kRoundsToInfinity = kMax + std::ldexp(1.0, 127 - 24);
    if (std::isfinite(value) && std::fabs(value) >= kRoundsToInfinity)
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    if (std::isfinite(value) && std::fabs(value) > kMax)
        return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return float(value);
}

namespace {

// Calls take with each "|"-separated part of text (empty parts included) as a reference into
// text, so a long list costs no string per entry.
template <typename Take> void ForEachPart(const QString& text, Take take)
{
    int from = 0;
    while (true) {
        const int bar = text.indexOf(QLatin1Char('|'), from);
        if (bar < 0) {
            take(text.midRef(from));
            return;
        }
        take(text.midRef(from, bar - from));
        from = bar + 1;
    }
}

} // namespace

void AppendFloats(const QString& text, QVector<float>& out)
{
    out.reserve(out.size() + CountParts(text, true));
    ForEachPart(text, [&out](const QStringRef& part) { out.append(ToFloat(part.toDouble())); });
}

void AppendInts(const QString& text, QVector<int32_t>& out)
{
    out.reserve(out.size() + CountParts(text, true));
    ForEachPart(text, [&out](const QStringRef& part) { out.append(part.toInt()); });
}

QString JoinFloats(const QVector<float>& values)
{
    QStringList parts;
    for (float v : values)
        parts.append(QString::number(double(v), 'g', 6));
    return parts.join('|');
}

QString JoinInts(const QVector<int32_t>& values)
{
    QStringList parts;
    for (int32_t v : values)
        parts.append(QString::number(v));
    return parts.join('|');
}

QString JoinUInts(const QList<uint32_t>& values)
{
    QStringList parts;
    for (uint32_t v : values)
        parts.append(QString::number(v));
    return parts.join('|');
}

} // namespace XmlFieldText
