#pragma once

#include <cstddef>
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

// Word indices of the block, for writers that address it as 260 words: 256 key states, then
// buttons, x, y and the wheel.
constexpr int kKeyWords = KB_MOUSE_DATA_STRUCT::kKeyCount;
constexpr int kButtonsWord = 256;
constexpr int kPointerXWord = 257;
constexpr int kPointerYWord = 258;
constexpr int kWheelWord = 259;
constexpr int kBlockWords = KB_MOUSE_DATA_STRUCT::kWordCount;

static_assert(offsetof(KB_MOUSE_DATA_STRUCT, buttons) == kButtonsWord * 4
        && offsetof(KB_MOUSE_DATA_STRUCT, x) == kPointerXWord * 4
        && offsetof(KB_MOUSE_DATA_STRUCT, y) == kPointerYWord * 4
        && offsetof(KB_MOUSE_DATA_STRUCT, wheel) == kWheelWord * 4,
    "the words and the fields describe one input block");

// The key word a native virtual key writes: its low byte, so no code reaches outside the block.
inline int KeyIndex(uint32_t nativeVirtualKey)
{
    return int(nativeVirtualKey & 0xFFu);
}

} // namespace KbMouseData
