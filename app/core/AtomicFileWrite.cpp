/*
 * Chains open, write and commit of a QSaveFile so that the first step to fail skips the rest and
 * the target stays untouched.
 */
#include "app/core/AtomicFileWrite.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    ok = ok && file.write(bytes) == bytes.size();
    if (ok && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    if (file.isOpen())
        file.cancelWriting();
    return false;
}
