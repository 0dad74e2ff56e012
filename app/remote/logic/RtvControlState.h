#pragma once

#include "app/remote/logic/RtvProtocol.h"

#include <cstdint>

struct RtvRequest;

// What a controlling client asked for: its window size, key and mouse state and the
// system-events mode. Written from requests (or, in the client role, by the setters), read by
// the input replay. Resetting clears everything but the window size and the mode.
//
// Threads: none of its own; the remote-view server guards it with its control-state lock.
struct RtvControlState
{
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    uint8_t keys[RtvProtocol::kKeySlots] = {};
    uint8_t lastChar = 0;
    int32_t modifiers = 0;
    int32_t buttons = 0;
    uint8_t doubleClick = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheelX = 0;
    int32_t wheelY = 0;
    bool systemEvents = false;

    void Reset();
    // The control part of a request: mode (only when `systemEventsAllowed`), window size, keys,
    // modifiers, character, buttons, double click, pointer (clamped to 0..10000) and wheel.
    void TakeControlPart(const RtvRequest& request, bool systemEventsAllowed);
    // Key slot of a Qt key code: its low byte, plus 256 when any of bits 24..31 is set; codes
    // with a bit in 0x00FFFF00 are ignored (false). Stores the modifiers and the character too.
    bool SetKey(uint8_t character, int32_t key, int32_t keyModifiers, bool down);
    // Every key and button up, no double click and no wheel: what ending control leaves.
    void ReleaseAll();
};

// What the replay replayed last: its memory of keys, character, buttons and pointer.
struct RtvReplayMemory
{
    uint8_t keys[RtvProtocol::kKeySlots] = {};
    uint8_t lastChar = 0;
    int32_t buttons = 0;
    int32_t x = 0;
    int32_t y = 0;

    void Reset();
    // Some key or button went down through the replay and has not come up.
    bool HoldsInput() const;
};

namespace RtvKeySlots {
// -1 for a key code that has no slot.
int SlotOf(int32_t key);
// The Qt key code of a slot (0..511).
int32_t KeyOf(int slot);
} // namespace RtvKeySlots
