#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Readable form of "simlaunch.dat": UTF-8 text, LF line ends; line 1 the project name, then one
// line per launch-list entry, the last line ended by one LF.
namespace LaunchText {

QByteArray Write(const QString& projectName, const QStringList& items);
// False with a reason when the text is not in that form.
bool Read(const QByteArray& text, QString& projectName, QStringList& items, QString* reason);
// An entry or name that cannot be written as one line.
bool IsWritable(const QString& projectName, const QStringList& items, QString* reason);

} // namespace LaunchText
