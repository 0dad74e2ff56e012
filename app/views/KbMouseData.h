#pragma once

#include <cstdint>

// The keyboard and mouse input block a model reads: 260 signed 32-bit words in model memory,
// written by the keyboard controls' capture and by image windows. Each word is written with one
// 32-bit store; nothing here clears a block.
struct KB_MOUSE_DATA_STRUCT
{
    static constexpr int kKeyCount = 256;
    static constexpr int kWordCount = 260;

    // Key state by the low byte of the native virtual key: 1 pressed, 0 released.
    int32_t keys[kKeyCount];
    // Mouse buttons held, as the sum of Qt's button bits (1 left, 2 right, 4 middle, ...).
    int32_t buttons;
    int32_t x; // pointer x
    int32_t y; // pointer y
    // Wheel accumulator: grows with forward or rightward turns, shrinks backward or leftward.
    int32_t wheel;
};

static_assert(sizeof(KB_MOUSE_DATA_STRUCT) == 1040, "the input block is 260 words of 4 bytes");

namespace KbMouseData {

// The key word a native virtual key writes: its low byte, so no code reaches outside the block.
inline int KeyIndex(uint32_t nativeVirtualKey)
{
    return int(nativeVirtualKey & 0xFFu);
}

} // namespace KbMouseData
