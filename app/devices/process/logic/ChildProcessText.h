#pragma once

#include <QString>
#include <QStringList>

// How a child process's texts become what the program gets: its arguments and the search paths
// of its environment. Qt Core only.
namespace ChildProcessText {

// The argument text split at the separator; empty parts are dropped.
QStringList SplitArguments(const QString& arguments, QChar separator);

// A search-path value: the extra paths (split at the separator) in front of the old value's
// entries, joined with ":". Only non-empty parts are joined, so an unset or empty old value adds
// no empty entry (which a program would read as the current folder).
QString PrependSearchPaths(const QString& extraPaths, QChar separator, const QString& oldValue);

} // namespace ChildProcessText
