#pragma once

#include <array>
#include <cstdint>

// Which Linux input key the system-events replay writes for a key: a character (Latin-1) by the
// key cap that types it without Shift, a Qt special key (0x01000000 + n) by its own table.
// Everything else has no key (0).
namespace RtvKeyMap {

// Indexed by the character: its Linux key code, 0 for none (control characters, DEL, 128..255).
extern const std::array<int32_t, 256> g_key;

// The Linux key code of the special key 0x01000000 + n, 0 when it is not in the table.
int32_t ForSpecial(int32_t n);
// The code the device is given for a key and the last character: a key below 256 goes by the
// character (not by the key), a special key by its table; any other key has none.
int32_t ForKey(uint32_t key, uint8_t character);

} // namespace RtvKeyMap
