#include "io/exports/QueltEncodeDecode.h"

#include "io/exports/ExportGuard.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace QueltScrambler {

namespace {

constexpr int kLengthPrefix = 4;
constexpr int64_t kInflateStep = 64 * 1024;

uint32_t ReadBigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// Inflates the zlib stream into `out`, never beyond `limit` bytes; false when damaged, cut
// short or too large.
bool Inflate(const char* data, int64_t size, int64_t limit, QByteArray& out)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() >= limit) {
            status = Z_MEM_ERROR; // would grow beyond the bound
            break;
        }
        const int64_t before = out.size();
        const int64_t step = std::min(kInflateStep, limit - before);
        out.resize(int(before + step));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = uInt(step);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(int(before + step - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // input ends before the stream does
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

} // namespace

QByteArray BoundedUncompress(const QByteArray& compressed, int64_t limit)
{
    if (compressed.size() <= kLengthPrefix)
        return QByteArray(); // as qUncompress: nothing, or only a length
    if (int64_t(ReadBigEndian32(compressed.constData())) > limit)
        return QByteArray();
    QByteArray out;
    if (!Inflate(
            compressed.constData() + kLengthPrefix, compressed.size() - kLengthPrefix, limit, out))
        return QByteArray();
    return out;
}

} // namespace QueltScrambler

namespace {

QByteArray Encode(const uint8_t* source, int length, uint8_t offset)
{
    QByteArray result = qCompress(source, length);
    for (char& byte : result)
        byte = char(uint8_t(byte) + offset);
    return result;
}

QByteArray Decode(const uint8_t* source, int length, uint8_t offset)
{
    QByteArray unscrambled(reinterpret_cast<const char*>(source), length);
    for (char& byte : unscrambled)
        byte = char(uint8_t(byte) - offset);
    return QueltScrambler::BoundedUncompress(unscrambled, QueltScrambler::kMaxDecodedBytes);
}

} // namespace

int QueltEncodeDecode(const uint8_t* source, int sourceLength, uint8_t* destination, int capacity,
    int encode, uint8_t offset)
{
    return ExportGuard::Call(0, [&] {
        if (!source || sourceLength < 0)
            return 0;
        const QByteArray result = (encode & 1) ? Encode(source, sourceLength, offset)
                                               : Decode(source, sourceLength, offset);
        if (!destination || capacity == 0)
            return int(result.size());
        const int copied = capacity < 0 ? 0 : std::min(capacity, int(result.size()));
        if (copied > 0)
            std::memcpy(destination, result.constData(), size_t(copied));
        return copied;
    });
}
