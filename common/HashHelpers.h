#pragma once

#include <QByteArray>
#include <QString>

// Digests and the Base64 text form, shared by the application and the I/O runtime. Stateless
// and thread-safe.

// The SHA3-512 digest (64 bytes); an empty input gives an empty result.
QByteArray GenerateHashFromData(const QByteArray& data);
// The digest of the whole file; empty when the file cannot be read or is empty.
QByteArray GenerateHashFromFile(const QString& path);
// Encode: standard Base64 (padded) of the UTF-8 bytes. Decode: Base64 with characters outside
// the alphabet skipped, read as UTF-8 up to the first zero byte. An encoding, not a secret.
QString EncodeDecodePassword(const QString& text, bool encode);
