#include "app/core/EncodeDecodeData.h"

#include "app/core/ProjectFileKeys.h"

#include <zlib.h>

namespace {

uint8_t KeyByte(int kind, int index)
{
    if (kind == 0)
        return ProjectFileKeys::kFixedKeyByte;
    if (kind >= 1 && kind <= 3)
        return ProjectFileKeys::kKeyTables[kind - 1][index % ProjectFileKeys::kKeyTableSize];
    return uint8_t(kind & 0xFF);
}

// The zlib stream after the 4-byte length header, inflated in chunks up to maxBytes.
QByteArray Inflate(const QByteArray& data, int64_t maxBytes, UncompressFault& fault)
{
    fault = UncompressFault::Damaged;
    // qCompress writes only the 4-byte header (all zero) for an empty block.
    if (data.size() <= 4)
        return QByteArray();
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return QByteArray();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + 4));
    zs.avail_in = uInt(data.size() - 4);
    QByteArray out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        const int produced = int(sizeof(chunk) - zs.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        if (int64_t(out.size()) + produced > maxBytes) {
            fault = UncompressFault::TooLarge;
            inflateEnd(&zs);
            return QByteArray();
        }
        out.append(chunk, produced);
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0)
            break; // input ended inside the stream
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return QByteArray();
    fault = UncompressFault::None;
    return out;
}

} // namespace

void ScrambleBytes(QByteArray& data, bool add, int kind)
{
    char* bytes = data.data();
    const int size = data.size();
    for (int i = 0; i < size; ++i) {
        const uint8_t key = KeyByte(kind, i);
        const uint8_t b = uint8_t(bytes[i]);
        bytes[i] = char(add ? uint8_t(b + key) : uint8_t(b - key));
    }
}

QByteArray UncompressBounded(const QByteArray& data, int64_t maxBytes, UncompressFault* fault)
{
    UncompressFault found = UncompressFault::Damaged;
    QByteArray out = Inflate(data, maxBytes, found);
    if (fault)
        *fault = found;
    return found == UncompressFault::None ? out : QByteArray();
}

void EncodeDecodeData(QByteArray& data, bool encode, int kind)
{
    if (encode) {
        data = qCompress(data);
        ScrambleBytes(data, true, kind);
    } else {
        ScrambleBytes(data, false, kind);
        data = UncompressBounded(data);
    }
}
