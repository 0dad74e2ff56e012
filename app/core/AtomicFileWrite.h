#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to a temporary file next to the path and renames it over the path only when
// every byte was written; on failure the old file is left as it was. The file is written
// unbuffered so that a short write is seen (a buffered flush can drop one silently). Any thread.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
