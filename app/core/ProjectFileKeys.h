#pragma once

#include <cstdint>

// Key bytes of the project-file scramble (EncodeDecodeData). Every stored "simpnl.cfg",
// "simio.cfg" and "simlaunch.dat" depends on these exact values: changing one makes every
// existing project unreadable. docs/file-formats.md lists the same values for outside readers.
namespace ProjectFileKeys {

// Kind 0 ("simpnl.cfg", "simio.cfg"): one fixed byte added to every byte.
inline constexpr uint8_t kFixedKeyByte = 0xCB;

// Kinds 1, 2 and 3 ("simlaunch.dat" uses kind 3): 16-byte tables, index 0 for the first byte of
// a buffer, advancing by one per byte and wrapping after index 15.
inline constexpr int kKeyTableSize = 16;
// clang-format off
inline constexpr uint8_t kKeyTables[3][kKeyTableSize] = {
    {0xB1, 0xD1, 0x52, 0x9B, 0x94, 0x07, 0x79, 0x6F, 0x28, 0x88, 0x09, 0x02, 0xEB, 0xB4, 0x64, 0x21},
    {0xE8, 0x4C, 0x04, 0x74, 0x4B, 0x0B, 0xDF, 0xD8, 0x39, 0x68, 0xEC, 0xC0, 0xD3, 0x1B, 0xDD, 0xBD},
    {0x6D, 0x7B, 0xC0, 0xA5, 0x05, 0xB3, 0xF9, 0x2C, 0xD4, 0x12, 0x63, 0x54, 0x9C, 0xF8, 0x8D, 0xD3},
};
// clang-format on

} // namespace ProjectFileKeys
