#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Bit-serial CRC of a byte buffer in the parameterised catalogue model (width, poly, init,
// refin, refout, xorout); a flag is set when its byte is not 0. init is used as given, not
// reflected. B12 returns a 12-bit CRC in the low bits. Stateless.
class BRIVAK_EXPORT SimCRC
{
public:
    static uint8_t B8(const uint8_t* data, int length, uint8_t poly, uint8_t init, uint8_t xorout,
        uint8_t refin, uint8_t refout);
    static uint16_t B12(const uint8_t* data, int length, uint16_t poly, uint16_t init,
        uint16_t xorout, uint8_t refin, uint8_t refout);
    static uint16_t B16(const uint8_t* data, int length, uint16_t poly, uint16_t init,
        uint16_t xorout, uint8_t refin, uint8_t refout);
    static uint32_t B32(const uint8_t* data, int length, uint32_t poly, uint32_t init,
        uint32_t xorout, uint8_t refin, uint8_t refout);
    static uint64_t B64(const uint8_t* data, int length, uint64_t poly, uint64_t init,
        uint64_t xorout, uint8_t refin, uint8_t refout);
};
