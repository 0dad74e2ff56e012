#include "app/remote/logic/RtvReplayPlan.h"

#include "app/remote/logic/RtvControlState.h"

namespace RtvReplayPlan {

namespace {

constexpr int32_t kButtonOrder[]
    = { RtvProtocol::kLeftButton, RtvProtocol::kRightButton, RtvProtocol::kMiddleButton };

void TakeWheel(RtvControlState& state, std::vector<RtvInputAction>& actions)
{
    if (state.wheelX == 0 && state.wheelY == 0)
        return;
    RtvInputAction wheel;
    wheel.kind = RtvInputAction::Kind::Wheel;
    wheel.wheelX = state.wheelX;
    wheel.wheelY = state.wheelY;
    wheel.buttons = state.buttons;
    wheel.modifiers = state.modifiers;
    actions.push_back(wheel);
    state.wheelX = 0;
    state.wheelY = 0;
}

void TakeButtons(
    const RtvControlState& state, RtvReplayMemory& memory, std::vector<RtvInputAction>& actions)
{
    for (int32_t bit : kButtonOrder) {
        if ((state.buttons & bit) == (memory.buttons & bit))
            continue;
        RtvInputAction button;
        button.kind = RtvInputAction::Kind::Button;
        button.button = bit;
        button.down = (state.buttons & bit) != 0;
        button.buttons = state.buttons;
        button.previousButtons = memory.buttons;
        button.modifiers = state.modifiers;
        actions.push_back(button);
    }
    memory.buttons = state.buttons;
}

void TakeDoubleClick(RtvControlState& state, std::vector<RtvInputAction>& actions)
{
    if (!state.doubleClick)
        return;
    RtvInputAction click;
    click.kind = RtvInputAction::Kind::DoubleClick;
    click.buttons = state.buttons;
    click.modifiers = state.modifiers;
    actions.push_back(click);
    state.doubleClick = 0;
}

RtvInputAction KeyAction(int slot, bool down, uint8_t character, int32_t modifiers)
{
    RtvInputAction key;
    key.kind = RtvInputAction::Kind::Key;
    key.slot = slot;
    key.key = RtvKeySlots::KeyOf(slot);
    key.down = down;
    key.character = character;
    key.modifiers = modifiers;
    return key;
}

void TakeKeys(
    const RtvControlState& state, RtvReplayMemory& memory, std::vector<RtvInputAction>& actions)
{
    for (int slot = 0; slot < RtvProtocol::kKeySlots; ++slot) {
        if (state.keys[slot] == memory.keys[slot] && state.lastChar == memory.lastChar)
            continue;
        actions.push_back(KeyAction(slot, state.keys[slot] != 0, state.lastChar, state.modifiers));
        memory.keys[slot] = state.keys[slot];
        memory.lastChar = state.lastChar;
    }
}

} // namespace

bool TakePointer(const RtvControlState& state, RtvReplayMemory& memory)
{
    if (state.x == memory.x && state.y == memory.y)
        return false;
    memory.x = state.x;
    memory.y = state.y;
    return true;
}

void TakeInput(
    RtvControlState& state, RtvReplayMemory& memory, std::vector<RtvInputAction>& actions)
{
    TakeWheel(state, actions);
    TakeButtons(state, memory, actions);
    TakeDoubleClick(state, actions);
    TakeKeys(state, memory, actions);
}

void TakeReleases(RtvReplayMemory& memory, std::vector<RtvInputAction>& actions)
{
    RtvControlState released;
    released.x = memory.x;
    released.y = memory.y;
    released.lastChar = memory.lastChar; // no character replay: only the keys that are down
    TakeButtons(released, memory, actions);
    for (int slot = 0; slot < RtvProtocol::kKeySlots; ++slot) {
        if (memory.keys[slot] == 0)
            continue;
        actions.push_back(KeyAction(slot, false, 0, 0));
        memory.keys[slot] = 0;
    }
}

} // namespace RtvReplayPlan
