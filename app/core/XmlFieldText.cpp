#include "app/core/XmlFieldText.h"

#include <cmath>
#include <limits>

namespace XmlFieldText {

QStringList SplitList(const QString& text, bool keepEmpty)
{
    return text.split('|', keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

float ToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::fabs(value) > kMax)
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return float(value);
}

void AppendFloats(const QString& text, QVector<float>& out)
{
    for (const QString& part : SplitList(text, true))
        out.append(ToFloat(part.toDouble()));
}

void AppendInts(const QString& text, QVector<int32_t>& out)
{
    for (const QString& part : SplitList(text, true))
        out.append(part.toInt());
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
