#include "app/remote/logic/RtvKeyMap.h"

namespace RtvKeyMap {

namespace {

constexpr uint32_t kSpecialBase = 0x01000000;

constexpr std::array<int32_t, 256> BuildCharacterTable()
{
    std::array<int32_t, 256> table {};
    table[' '] = 57;
    const char* digits = "1234567890";
    const char* shiftedDigits = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i) {
        table[uint8_t(digits[i])] = 2 + i;
        table[uint8_t(shiftedDigits[i])] = 2 + i;
    }
    table['*'] = 55; // the keypad's asterisk, not Shift+8
    const struct
    {
        char plain;
        char shifted;
        int32_t code;
    } pairs[] = { { '-', '_', 12 }, { '=', 0, 13 }, { '[', '{', 26 }, { ']', '}', 27 },
        { ';', ':', 39 }, { '\'', '"', 40 }, { '`', '~', 41 }, { '\\', '|', 43 }, { ',', '<', 51 },
        { '.', '>', 52 }, { '/', '?', 53 }, { '+', 0, 78 } };
    for (const auto& pair : pairs) {
        table[uint8_t(pair.plain)] = pair.code;
        if (pair.shifted)
            table[uint8_t(pair.shifted)] = pair.code;
    }
    // a..z by their Linux key codes.
    const int32_t letters[26] = { 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25,
        16, 19, 31, 20, 22, 47, 17, 45, 21, 44 };
    for (int i = 0; i < 26; ++i) {
        table[uint8_t('a' + i)] = letters[i];
        table[uint8_t('A' + i)] = letters[i];
    }
    return table;
}

} // namespace

const std::array<int32_t, 256> g_key = BuildCharacterTable();

int32_t ForSpecial(int32_t n)
{
    switch (n) {
    case 0:
        return 1; // Escape
    case 1:
        return 15; // Tab
    case 3:
        return 14; // Backspace
    case 4:
    case 5:
        return 28; // Return, Enter
    case 6:
        return 110; // Insert
    case 7:
        return 111; // Delete
    case 18:
        return 105; // Left
    case 19:
        return 103; // Up
    case 20:
        return 106; // Right
    case 21:
        return 108; // Down
    case 32:
        return 42; // Shift
    case 33:
        return 29; // Control
    case 35:
        return 56; // Alt
    case 36:
        return 58; // CapsLock
    case 37:
        return 69; // NumLock
    case 58:
        return 87; // F11
    case 59:
        return 88; // F12
    default:
        break;
    }
    if (n >= 48 && n <= 57)
        return 59 + (n - 48); // F1..F10
    return 0;
}

int32_t ForKey(uint32_t key, uint8_t character)
{
    if (key < 256)
        return g_key[character];
    if (key >= kSpecialBase && key < kSpecialBase + 256)
        return ForSpecial(int32_t(key - kSpecialBase));
    return 0;
}

} // namespace RtvKeyMap
