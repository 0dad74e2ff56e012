#include "platform/Assets.h"

#include <QDir>
#include <QFileInfo>

namespace QorvPlatform {

QString AssetsFolder()
{
    const QString fromEnv = qEnvironmentVariable(kAssetsEnv);
    const QString folder = fromEnv.isEmpty() ? QDir::currentPath() : fromEnv;
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

bool IsAssetsPath(const QString& path)
{
    return path.startsWith(QLatin1String(kAssetsPrefix));
}

QString ResolveAssetsPath(const QString& path)
{
    if (!IsAssetsPath(path))
        return path;
    QString rest = path.mid(int(qstrlen(kAssetsPrefix)));
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    const QString folder = AssetsFolder();
    return rest.isEmpty() ? folder : folder + '/' + rest;
}

} // namespace QorvPlatform
