#include "app/devices/process/logic/ChildProcessText.h"

namespace ChildProcessText {

QStringList SplitArguments(const QString& arguments, QChar separator)
{
    return arguments.split(separator, Qt::SkipEmptyParts);
}

QString PrependSearchPaths(const QString& extraPaths, QChar separator, const QString& oldValue)
{
    QString extra = extraPaths;
    extra.replace(separator, QLatin1Char(':'));
    QStringList parts = extra.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    parts += oldValue.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char(':'));
}

} // namespace ChildProcessText
