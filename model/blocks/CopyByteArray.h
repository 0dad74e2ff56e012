#pragma once

#include "model/brivak_global.h"

#include <cstddef>
#include <cstdint>

// The model runtime's byte copy, used to place multi-byte values into frames: copies length
// bytes, reversed when `reverse` is not 0. The two further arguments are ignored. The areas
// must not overlap.
BRIVAK_EXPORT void CopyByteArray(uint8_t* destination, const uint8_t* source, size_t length,
    uint8_t reverse, uint8_t unused1, uint8_t unused2);
