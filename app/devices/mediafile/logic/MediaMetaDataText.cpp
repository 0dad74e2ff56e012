#include "app/devices/mediafile/logic/MediaMetaDataText.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>

namespace MediaMetaDataText {

namespace {

const QString kEllipsis = QStringLiteral("...");

bool Unprintable(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Clean(const QString& text, int maxLength)
{
    QString line;
    line.reserve(qMin(text.size(), maxLength + 1));
    bool gap = false;
    for (int i = 0; i < text.size() && line.size() <= maxLength; ++i) {
        const QChar c = text[i];
        // A well-formed pair is one character; a lone half of one is dropped as unprintable.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (gap && !line.isEmpty())
                line += ' ';
            gap = false;
            line += c;
            line += text[++i];
            continue;
        }
        if (Unprintable(c) || c.isSpace()) {
            gap = true;
            continue;
        }
        if (gap && !line.isEmpty())
            line += ' ';
        gap = false;
        line += c;
    }
    if (line.size() <= maxLength)
        return line;
    int cut = qMax(0, maxLength - kEllipsis.size());
    if (cut > 0 && line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + kEllipsis.left(maxLength - cut);
}

QString ValueText(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QStringList:
        return value.toStringList().join(", ");
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& part : value.toList())
            parts << ValueText(part);
        return parts.join(", ");
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        return QString("%1 x %2").arg(size.width()).arg(size.height());
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        break;
    }
    if (value.canConvert<QString>())
        return value.toString();
    return QString("[%1]").arg(QString::fromLatin1(value.typeName()));
}

bool AppendEntry(QString& report, const QString& key, const QVariant& value)
{
    if (report.endsWith(' ' + kEllipsis))
        return false; // full already
    const QString entry
        = "  " + Clean(key, kMaxKeyLength) + ": " + Clean(ValueText(value), kMaxValueLength);
    if (report.size() + entry.size() > kMaxReportLength - 1 - kEllipsis.size()) {
        report += ' ' + kEllipsis;
        return false;
    }
    report += entry;
    return true;
}

} // namespace MediaMetaDataText
