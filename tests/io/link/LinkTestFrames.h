#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstring>

// Builds link frames byte by byte as the wire format defines them, independently of the
// link's own code, for the tests of the framed link.
namespace LinkTestFrames {

inline QByteArray Int64Le(int64_t value)
{
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(uint64_t(value) >> (8 * i));
    return bytes;
}

inline QByteArray Header(uint8_t type, int64_t length)
{
    QByteArray header;
    header.append(char(0xAA)).append(char(0xCA)).append(char(0x59)).append(char(type));
    return header + Int64Le(length);
}

inline QByteArray Frame(uint8_t type, const QByteArray& payload)
{
    return Header(type, payload.size()) + payload;
}

// The pieces a sender writes: at most `chunk` frame bytes each (the whole frame for chunk 0),
// each followed by the 8-byte payload length.
inline QList<QByteArray> Pieces(const QByteArray& frame, int64_t payloadLength, int chunk)
{
    QList<QByteArray> pieces;
    const int step = chunk > 0 ? chunk : frame.size();
    for (int at = 0; at < frame.size(); at += step)
        pieces.append(frame.mid(at, step) + Int64Le(payloadLength));
    return pieces;
}

inline QByteArray Wire(uint8_t type, const QByteArray& payload, int chunk = 0)
{
    QByteArray all;
    for (const QByteArray& piece : Pieces(Frame(type, payload), payload.size(), chunk))
        all += piece;
    return all;
}

inline QByteArray Pattern(int size, int seed = 1)
{
    QByteArray bytes(size, '\0');
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 16);
    }
    return bytes;
}

} // namespace LinkTestFrames
