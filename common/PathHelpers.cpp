#include "common/PathHelpers.h"

#include "common/FileHelpers.h"

QString ExtractFilePath(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QString() : path.left(slash);
}

QString ExtractFileName(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0 || slash == path.size() - 1)
        return path;
    return path.mid(slash + 1);
}

QString ExtractParentPath(const QString& path)
{
    return ExtractFilePath(path);
}

QString ExtractEndFolder(const QString& path)
{
    return ExtractFileName(path);
}

QString ExtractFileExtension(const QString& path)
{
    const QString name = ExtractFileName(path);
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ExtractFileNameWithoutExtension(const QString& path, bool withFolder)
{
    QString name = ExtractFileName(path);
    const int dot = name.lastIndexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    if (!withFolder)
        return name;
    const QString folder = ExtractFilePath(path);
    if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String(".."))
        return name;
    return folder + '/' + name;
}

bool IsAbsolutePath(const QString& path)
{
    if (path.size() < 2)
        return false;
    return path.contains(':') || path.startsWith('/');
}

QString GetAbsolutePath(const QStringList& folders, QString path)
{
    if (IsAbsolutePath(path))
        return path;
    for (const QString& folder : folders) {
        const QString candidate = path.isEmpty() ? folder : folder + '/' + path;
        if (IsFilePresent(candidate))
            return candidate;
    }
    return path;
}

QString GetRelativePath(const QString& base, QString path)
{
    // Only a leading folder prefix counts: "/p" is not taken out of "/pq/r" or "/x/p/r".
    if (base.isEmpty() || !path.startsWith(base))
        return path;
    const bool wholeFolder
        = path.size() == base.size() || base.endsWith('/') || path.at(base.size()) == '/';
    if (!wholeFolder)
        return path;
    path.remove(0, base.size());
    if (path.startsWith('/'))
        path.remove(0, 1);
    return path;
}

bool IsPathPresent(const QString& text)
{
    return text.contains('/') || text.contains('\\');
}
