#pragma once

#include <QString>
#include <QStringList>

// Text operations on paths, shared by the application and the I/O runtime. Stateless and
// thread-safe. Paths use "/"; folder results carry no trailing "/". Only GetAbsolutePath looks at
// the file system.

// The part before the last "/"; empty when there is none or it is the first character.
QString ExtractFilePath(const QString& path);
// The part after the last "/"; the whole path when it has none or ends with "/".
QString ExtractFileName(const QString& path);
QString ExtractParentPath(const QString& path);
QString ExtractEndFolder(const QString& path);
// The text after the last "." of the file name; empty when there is none.
QString ExtractFileExtension(const QString& path);
// The file name without its last extension; with the folder in front when asked and the folder
// is not empty, "." or "..".
QString ExtractFileNameWithoutExtension(const QString& path, bool withFolder);

// True for texts of at least 2 characters that contain ":" (drive or "assets:") or start with "/".
bool IsAbsolutePath(const QString& path);
// An absolute path unchanged; else the first existing folder + "/" + path; else the path.
QString GetAbsolutePath(const QStringList& folders, QString path);
// The path without the base folder when the base is its leading folder prefix; else unchanged.
QString GetRelativePath(const QString& base, QString path);
// Whether the text holds a "/" or a backslash.
bool IsPathPresent(const QString& text);
