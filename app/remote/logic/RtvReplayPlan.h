#pragma once

#include <cstdint>
#include <vector>

struct RtvControlState;
struct RtvReplayMemory;

// One piece of input that a replay turn hands on, as Qt events or as device records.
struct RtvInputAction
{
    enum class Kind : uint8_t {
        Wheel,
        Button, // one button whose state changed
        DoubleClick,
        Key,
    };

    Kind kind = Kind::Key;
    bool down = false;
    int32_t button = 0; // Button: the one button (1, 2 or 4)
    int32_t buttons = 0; // the buttons after this turn
    int32_t previousButtons = 0; // Button: the buttons before this turn
    int32_t wheelX = 0;
    int32_t wheelY = 0;
    int slot = 0; // Key: 0..511
    int32_t key = 0; // Key: the slot's Qt key code
    uint8_t character = 0; // Key: the last character (0 = none)
    int32_t modifiers = 0;
};

// The differences between what a controlling client asked for and what the replay replayed
// last, in the order they are replayed: pointer, wheel, buttons (left, right, middle), double
// click, keys by slot. Each step updates the replay's memory as it goes, so a step that is
// skipped stays pending.
//
// A key slot is replayed when its state changed or when the last character changed; the first
// slot reached after a new character (slot 0) therefore carries it, with that slot's state.
namespace RtvReplayPlan {

// Whether the pointer moved since the last turn; the memory takes the position.
bool TakePointer(const RtvControlState& state, RtvReplayMemory& memory);
// Wheel, buttons, double click and keys, appended to `actions`; the state's wheel deltas and
// double-click flag are consumed.
void TakeInput(
    RtvControlState& state, RtvReplayMemory& memory, std::vector<RtvInputAction>& actions);
// Releases of every key and button the memory holds (what ending control owes), which the
// memory then forgets.
void TakeReleases(RtvReplayMemory& memory, std::vector<RtvInputAction>& actions);

} // namespace RtvReplayPlan
