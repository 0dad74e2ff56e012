/*
 * Converts a project name and its launch entries to lines of text and back, with IsWritable
 * finding entries that would break the one-line-per-entry form.
 */
#include "tools/projfile/LaunchText.h"

namespace LaunchText {

bool IsWritable(const QString& projectName, const QStringList& items, QString* reason)
{
    QStringList all = items;
    // The name takes a line too, so it is checked like the entries.
    all.prepend(projectName);
    for (const QString& line : all) {
        if (line.contains('\n') || line.contains('\r')) {
            *reason = "an entry holds a line break: " + line.left(40);
            return false;
        }
    }
    return true;
}

QByteArray Write(const QString& projectName, const QStringList& items)
{
    QString text = projectName + "\n";
    for (const QString& item : items)
        text += item + "\n";
    return text.toUtf8();
}

bool Read(const QByteArray& bytes, QString& projectName, QStringList& items, QString* reason)
{
    QString text = QString::fromUtf8(bytes);
    if (!text.endsWith('\n')) {
        *reason = "the text must end with a line feed";
        return false;
    }
    if (text.contains('\r')) {
        *reason = "carriage returns are not allowed (use LF line ends)";
        return false;
    }
    // Without this the final line feed would add an empty entry: "P\na\n" gives name "P" and the
    // single entry "a".
    text.chop(1);
    QStringList lines = text.split('\n', Qt::KeepEmptyParts);
    projectName = lines.takeFirst();
    items = lines;
    return true;
}

} // namespace LaunchText
