/*
 * Turns a failed check into one line of text and posts it as a message; Text alone only builds the
 * line and posts nothing.
 */
#include "app/core/SoftCheck.h"

#include "app/core/DataSingleton.h"

#include <QFileInfo>

namespace QorvSoftCheck {

QString Text(const char* condition, const char* file, int line)
{
    return QString("Check failed: %1 (%2:%3)")
        .arg(QString::fromLatin1(condition), QFileInfo(QString::fromLatin1(file)).fileName())
        .arg(line);
}

void Report(const char* condition, const char* file, int line)
{
    DataSingleton::PostMessage(3, Text(condition, file, line));
}

} // namespace QorvSoftCheck
