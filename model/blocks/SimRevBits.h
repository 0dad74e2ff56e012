#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Reverses the bit order of a value (bit i moves to bit width - 1 - i). Stateless.
class BRIVAK_EXPORT SimRevBits
{
public:
    static uint8_t B8(uint8_t value);
    static uint16_t B16(uint16_t value);
    static uint32_t B32(uint32_t value);
    static uint64_t B64(uint64_t value);
};
