#include "io/link/LinkPermission.h"

#include "platform/Permissions.h"

#include <QDebug>
#include <limits>

namespace LinkPermission {

void EnsureInternet(const char* deniedLogText)
{
    const QString permission = QStringLiteral("android.permission.INTERNET");
    if (QorvPlatform::CheckPermission(permission))
        return;
    if (!QorvPlatform::RequestPermission(permission, std::numeric_limits<int>::max()))
        qDebug("%s", deniedLogText);
}

} // namespace LinkPermission
