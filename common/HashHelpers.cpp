#include "common/HashHelpers.h"

#include "platform/Assets.h"

#include <QCryptographicHash>
#include <QFile>

QByteArray GenerateHashFromData(const QByteArray& data)
{
    if (data.isEmpty())
        return QByteArray();
    return QCryptographicHash::hash(data, QCryptographicHash::Sha3_512);
}

QByteArray GenerateHashFromFile(const QString& path)
{
    QFile file(QorvPlatform::ResolveAssetsPath(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha3_512);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QByteArray();
    return hash.result();
}

QString EncodeDecodePassword(const QString& text, bool encode)
{
    if (encode)
        return QString::fromLatin1(text.toUtf8().toBase64());
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}
