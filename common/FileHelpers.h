#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// File and folder helpers shared by the application and the I/O runtime. Stateless free
// functions that run on the calling thread, block while the file system works and report only
// by their result (empty text, false, 0 or -1). "assets:" paths resolve through the platform
// layer. Listings are sorted by name ignoring case and leave out symbolic links, "." and "..";
// full-path results join the folder as given and the name with "/".

// Folders and listings. Recursive listings put the entries of the sub-folders (depth first)
// before the folder's own entries. An empty folder path lists nothing.
void GetDirectorySubDirNames(
    const QString& folder, QStringList& names, bool fullPath, bool recursive);
void GetDirectoryFileNames(const QString& folder, const QStringList& nameFilters,
    QStringList& names, bool fullPath, bool recursive);
void GetDirectoryFileNames(
    const QString& folder, QStringList& names, bool fullPath, bool recursive);
// The user's documents folder + "/qorv_user_data" (not created).
QString GetQorvUserDataDir();
void MakeDir(const QString& parent, const QString& name);
void MakePath(const QString& parent, const QString& path);
bool IsFolderPresent(const QString& path);
bool IsFolderPresent(const QString& parent, const QString& name);
// Removes the folder and everything in it; false when it does not exist or is not removed.
bool DeleteDirectory(const QString& folder);
// DeleteDirectory, then the folder is created again, empty.
bool DeleteDirectoryContents(const QString& folder);
// Copies the source tree into the destination (created with its parents; a relative destination
// lies inside the source). Existing files are kept. Folder links are followed, but never back
// into a folder this copy is already in or has created, so link cycles end.
void CopyDirectory(QString source, QString destination);
// The folder of the first file under the root whose path ends with "/" + the file name (which
// may carry leading folders); empty when none does.
QString FindFilePath(const QString& root, const QString& fileName);

// Files.
bool IsFilePresent(const QString& path);
bool DeleteFile(const QString& path);
// Reads the whole file; false, with the array unchanged, when it cannot be read.
bool GetFileData(const QString& path, QByteArray& data);
// Writes the bytes as the file's new content through a temporary file renamed over it, so a
// failed write reports false and keeps the old file.
bool CreateNewFile(const QString& path, const QByteArray& data);
// Copies the source into the folder (under its own name or the given one). An existing target is
// replaced only with the replace flag, or after the user says Yes when the ask flag is set; the
// old target stays in place until the copy is complete. The parent is a QWidget for the question.
bool CopyFileHelper(
    const QString& source, const QString& folder, bool replace, bool ask, void* parent);
bool CopyFileHelper(const QString& source, const QString& folder, const QString& name, bool replace,
    bool ask, void* parent);
// Renames within the same folder; the new path, or empty when the rename failed or the new name
// is already taken.
QString RenameFileFolderHelper(const QString& path, QString newName);
qint64 GetFileSizeInBytes(const QString& path);
// The last-modification time in ISO 8601. local: keep the reading as local time, else label the
// same reading as UTC; keep: format it as it is, else convert it to UTC first.
QString GetFileModifiedDateTime(const QString& path, bool withoutMs, bool local, bool keep);
// The sum of the file's bytes (unsigned) from its start, over the first `limit` bytes when the
// limit is above 0. Detects damage only. -1 when the file cannot be read.
qint64 GetFileDataChecksum(QFile& file, qint64 limit);
qint64 GetFileDataChecksum(const QString& path, qint64 limit);
