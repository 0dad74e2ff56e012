#pragma once

#include "io/quelt_global.h"

#include <QByteArray>
#include <cstdint>

// The scrambler for model code: encode compresses a block in the qCompress format (4-byte
// big-endian length, then a zlib stream) and adds the offset byte to every byte; decode undoes
// both. Stateless; works on caller buffers. Result: the bytes copied into the destination, or
// with no destination (or capacity 0) the full result length; 0 for a null source or data that
// do not decompress.
extern "C" QUELT_EXPORT int QueltEncodeDecode(const uint8_t* source, int sourceLength,
    uint8_t* destination, int capacity, int encode, uint8_t offset);

namespace QueltScrambler {

// Decoded blocks larger than this are refused (outside data must not size our memory).
constexpr int64_t kMaxDecodedBytes = int64_t(256) * 1024 * 1024;

// qUncompress with a bound: the block, or empty when the data are damaged or would inflate
// beyond `limit` bytes.
QByteArray BoundedUncompress(const QByteArray& compressed, int64_t limit);

} // namespace QueltScrambler
