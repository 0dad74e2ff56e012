#pragma once

#include <QByteArray>
#include <cstdint>

// Compression plus the additive byte scramble of the project files. Stateless; any thread.
//
// Encode: the buffer becomes its qCompress form (4-byte big-endian length, zlib stream at the
// default level), then a key byte is added to every byte modulo 256. Kind 0 adds the fixed key
// byte, kinds 1 to 3 walk their 16-byte table from index 0, any other kind adds its own low byte.
// Decode is the exact inverse; data that does not decompress gives an empty buffer.
void EncodeDecodeData(QByteArray& data, bool encode, int kind);

// The scramble step alone (add or subtract the key bytes of the kind), in place.
void ScrambleBytes(QByteArray& data, bool add, int kind);

inline constexpr int64_t kMaxUncompressedBytes = 256LL * 1024 * 1024;

enum class UncompressFault { None, Damaged, TooLarge };

// qUncompress framing with a bounded output: the zlib stream must end properly and yield at most
// maxBytes, else the result is empty and fault (when given) says which of the two failed. A
// damaged length header cannot make it allocate more than the data really holds, and inflating
// stops as soon as the output passes maxBytes.
QByteArray UncompressBounded(const QByteArray& data, int64_t maxBytes = kMaxUncompressedBytes,
    UncompressFault* fault = nullptr);
