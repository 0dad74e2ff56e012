#pragma once

#include <cstddef>
#include <cstdint>

// Byte-order loads and stores shared by the cipher implementations (any alignment).
namespace CipherBytes {

inline uint32_t LoadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void StoreLE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline uint64_t LoadBE64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

inline void StoreBE64(uint8_t* p, uint64_t v)
{
    for (int i = 7; i >= 0; --i) {
        p[i] = uint8_t(v);
        v >>= 8;
    }
}

inline void StoreLE64(uint8_t* p, uint64_t v)
{
    StoreLE32(p, uint32_t(v));
    StoreLE32(p + 4, uint32_t(v >> 32));
}

// Copies min(length, 16) bytes of a 16-byte tag block.
inline void CopyTag(uint8_t* tag, size_t length, const uint8_t* block)
{
    for (size_t i = 0; tag != nullptr && i < length && i < 16; ++i) {
        tag[i] = block[i];
    }
}

} // namespace CipherBytes
