/*
 * Wraps Qt's directory and file classes in blocking free functions for listing, probing, copying,
 * renaming, reading and summing files. Paths are resolved just before they reach Qt, so paths
 * built for the caller keep the prefix the caller passed in. Both recursive listings descend by
 * calling themselves and append to the caller's list without clearing it; the file search is built
 * on the file listing. No state outlives a call: the tree copy hands its loop guard down the
 * recursion by reference.
 */
#include "common/FileHelpers.h"

#include "common/PathHelpers.h"
#include "platform/Assets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <limits>
#include <vector>

namespace {

constexpr QDir::SortFlags kByName = QDir::Name | QDir::IgnoreCase;
// Holds no entry kind by itself; callers add QDir::Dirs or QDir::Files.
constexpr QDir::Filters kListed = QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::Hidden;
constexpr qint64 kChecksumBlock = 1000000;

QString Native(const QString& path)
{
    return QorvPlatform::ResolveAssetsPath(path);
}

QStringList ListNames(const QString& folder, QDir::Filters kind, const QStringList& nameFilters)
{
    return QDir(Native(folder)).entryList(nameFilters, kind | kListed, kByName);
}

// Canonical folders of one CopyDirectory call: the source folders on the current branch and
// every destination folder created so far.
struct CopyGuard
{
    QSet<QString> m_sourceBranch;
    QSet<QString> m_destinations;

    // An empty canonical path means the entry does not resolve to an existing target, so there is
    // nothing to enter.
    bool Skips(const QString& canonical) const
    {
        return canonical.isEmpty() || m_sourceBranch.contains(canonical)
            || m_destinations.contains(canonical);
    }
};

void CopyFolderTree(const QString& source, const QString& destination, CopyGuard& guard)
{
    if (!QDir().mkpath(destination))
        return;
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    guard.m_sourceBranch.insert(canonicalSource);
    // Recorded before the sub-folders are listed: when /a is copied into /a/b, b already exists by
    // then and would otherwise be copied into itself.
    guard.m_destinations.insert(QFileInfo(destination).canonicalFilePath());

    // kListed is not used here because its NoSymLinks would drop the folder links this copy
    // follows.
    const QDir dir(source);
    const QFileInfoList subFolders
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, kByName);
    for (const QFileInfo& sub : subFolders) {
        if (!guard.Skips(sub.canonicalFilePath()))
            CopyFolderTree(sub.filePath(), destination + '/' + sub.fileName(), guard);
    }
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | kListed, kByName))
        QFile::copy(file.filePath(), destination + '/' + file.fileName()); // keeps existing files

    // Only the current branch blocks a source folder, so one reached through two sibling links is
    // copied under both names.
    guard.m_sourceBranch.remove(canonicalSource);
}

} // namespace

// Without fullPath, nested entries are appended as bare names, so their parent folder cannot be
// told from the result.
void GetDirectorySubDirNames(
    const QString& folder, QStringList& names, bool fullPath, bool recursive)
{
    if (folder.isEmpty())
        return;
    const QStringList subFolders = ListNames(folder, QDir::Dirs, {});
    if (recursive) {
        for (const QString& sub : subFolders)
            GetDirectorySubDirNames(folder + '/' + sub, names, fullPath, true);
    }
    for (const QString& sub : subFolders)
        names.append(fullPath ? folder + '/' + sub : sub);
}

void GetDirectoryFileNames(const QString& folder, const QStringList& nameFilters,
    QStringList& names, bool fullPath, bool recursive)
{
    if (folder.isEmpty())
        return;
    if (recursive) {
        for (const QString& sub : ListNames(folder, QDir::Dirs, {}))
            GetDirectoryFileNames(folder + '/' + sub, nameFilters, names, fullPath, true);
    }
    for (const QString& file : ListNames(folder, QDir::Files, nameFilters))
        names.append(fullPath ? folder + '/' + file : file);
}

void GetDirectoryFileNames(const QString& folder, QStringList& names, bool fullPath, bool recursive)
{
    GetDirectoryFileNames(folder, QStringList(), names, fullPath, recursive);
}

QString GetQorvUserDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QLatin1String("/qorv_user_data");
}

// Creates one level only and needs an existing parent, whereas MakePath also creates missing
// folders in between. Neither reports failure.
void MakeDir(const QString& parent, const QString& name)
{
    QDir(Native(parent)).mkdir(name);
}

void MakePath(const QString& parent, const QString& path)
{
    QDir(Native(parent)).mkpath(path);
}

// Splits at the last slash: "a/b/c" asks for "c" in "a/b". A trailing slash leaves an empty name,
// which gives false.
bool IsFolderPresent(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return IsFolderPresent(QStringLiteral("."), path);
    // "/x" lies in the root folder, not in the current one.
    return IsFolderPresent(
        slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1));
}

bool IsFolderPresent(const QString& parent, const QString& name)
{
    return !name.isEmpty() && QDir(Native(parent)).exists(name);
}

bool DeleteDirectory(const QString& folder)
{
    // An empty path would name the current folder: never remove that by accident.
    if (folder.isEmpty())
        return false;
    QDir dir(Native(folder));
    return dir.exists() && dir.removeRecursively();
}

// A folder that does not exist gives false and is not created.
bool DeleteDirectoryContents(const QString& folder)
{
    if (!DeleteDirectory(folder))
        return false;
    return QDir().mkdir(Native(folder));
}

void CopyDirectory(QString source, QString destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    source = Native(source);
    destination = Native(destination);
    if (!QDir(source).exists())
        return;
    // Source "/a" with destination "b" copies into "/a/b", whatever the current folder is.
    if (QDir::isRelativePath(destination))
        destination = QDir(source).filePath(destination);
    CopyGuard guard;
    CopyFolderTree(source, destination, guard);
}

QString FindFilePath(const QString& root, const QString& fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QString extension = ExtractFileExtension(fileName);
    // The extension only narrows the listing; the tail comparison below decides.
    const QStringList filters
        = extension.isEmpty() ? QStringList() : QStringList(QLatin1String("*.") + extension);
    QStringList files;
    GetDirectoryFileNames(root, filters, files, true, true);
    // The leading slash forces a match on whole path parts: "x.txt" finds "/r/x.txt" but not
    // "/r/ax.txt". As sub-folders are listed first, a match deeper down wins over one directly in
    // the root.
    const QString tail = '/' + fileName;
    for (const QString& file : files) {
        if (file.endsWith(tail))
            return ExtractFilePath(file);
    }
    return QString();
}

bool IsFilePresent(const QString& path)
{
    return QFileInfo::exists(Native(path));
}

bool DeleteFile(const QString& path)
{
    return QFile::remove(Native(path));
}

bool GetFileData(const QString& path, QByteArray& data)
{
    QFile file(Native(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll can return partial data after an error, so the caller's array is assigned only once
    // this check has passed.
    if (file.error() != QFileDevice::NoError)
        return false;
    data = bytes;
    return true;
}

bool CreateNewFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(Native(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString RenameFileFolderHelper(const QString& path, QString newName)
{
    const int slash = path.lastIndexOf('/');
    // Keeps the slash: "a/b.txt" renamed to "c.txt" gives "a/c.txt". Without a slash the new name
    // is the whole path.
    const QString newPath = slash < 0 ? newName : path.left(slash + 1) + newName;
    // A rename never replaces another file or folder.
    if (newName.isEmpty() || IsFilePresent(newPath))
        return QString();
    if (!QDir().rename(Native(path), Native(newPath)))
        return QString();
    return newPath;
}

qint64 GetFileSizeInBytes(const QString& path)
{
    const QFileInfo info(Native(path));
    return info.exists() ? info.size() : 0;
}

// For a file modified at 14:00 in a UTC+2 zone, local with keep gives 14:00, local without keep
// gives 12:00 UTC, and non-local gives 14:00 labelled UTC, where keep no longer matters.
QString GetFileModifiedDateTime(const QString& path, bool withoutMs, bool local, bool keep)
{
    const QFileInfo info(Native(path));
    if (!info.exists())
        return QString();
    QDateTime time = info.lastModified();
    if (!local)
        time.setTimeSpec(Qt::UTC);
    if (!keep)
        time = time.toUTC();
    return time.toString(withoutMs ? Qt::ISODate : Qt::ISODateWithMs);
}

// Needs a file already open for reading. It rewinds first, so the caller's position is lost and
// ends after the last byte summed.
qint64 GetFileDataChecksum(QFile& file, qint64 limit)
{
    if (!file.isReadable() || !file.seek(0))
        return -1;
    qint64 left = limit > 0 ? limit : std::numeric_limits<qint64>::max();
    std::vector<char> block(static_cast<size_t>(kChecksumBlock));
    qint64 sum = 0;
    while (left > 0) {
        // A limit of 2500000 asks for at most 1000000, 1000000 and then 500000 bytes. A short read
        // is fine, since only the bytes received are deducted.
        const qint64 got = file.read(block.data(), qMin(kChecksumBlock, left));
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i)
            sum += static_cast<unsigned char>(block[size_t(i)]);
        left -= got;
    }
    return sum;
}

qint64 GetFileDataChecksum(const QString& path, qint64 limit)
{
    QFile file(Native(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return GetFileDataChecksum(file, limit);
}
