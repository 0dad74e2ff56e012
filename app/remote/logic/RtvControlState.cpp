#include "app/remote/logic/RtvControlState.h"

#include "app/remote/logic/RtvPointerMapping.h"
#include "app/remote/logic/RtvRequest.h"

#include <cstring>

namespace {

constexpr int32_t kSpecialKeyBase = 0x01000000;
constexpr uint32_t kUnslottedBits = 0x00FFFF00;
constexpr uint32_t kSpecialBits = 0xFF000000;

} // namespace

void RtvControlState::Reset()
{
    const int32_t width = requestedWidth;
    const int32_t height = requestedHeight;
    const bool mode = systemEvents;
    *this = RtvControlState();
    requestedWidth = width;
    requestedHeight = height;
    systemEvents = mode;
}

void RtvControlState::TakeControlPart(const RtvRequest& request, bool systemEventsAllowed)
{
    systemEvents = request.systemEvents && systemEventsAllowed;
    requestedWidth = request.width;
    requestedHeight = request.height;
    std::memcpy(keys, request.keys, sizeof keys);
    modifiers = request.modifiers;
    lastChar = request.lastChar;
    buttons = request.buttons;
    doubleClick = request.doubleClick ? 1 : 0;
    x = RtvPointerMapping::ClampPointer(request.x);
    y = RtvPointerMapping::ClampPointer(request.y);
    wheelX = request.wheelX;
    wheelY = request.wheelY;
}

bool RtvControlState::SetKey(uint8_t character, int32_t key, int32_t keyModifiers, bool down)
{
    const int slot = RtvKeySlots::SlotOf(key);
    if (slot < 0)
        return false;
    keys[slot] = down ? 1 : 0;
    modifiers = keyModifiers;
    lastChar = character;
    return true;
}

void RtvControlState::ReleaseAll()
{
    std::memset(keys, 0, sizeof keys);
    buttons = 0;
    doubleClick = 0;
    wheelX = 0;
    wheelY = 0;
}

void RtvReplayMemory::Reset()
{
    *this = RtvReplayMemory();
}

bool RtvReplayMemory::HoldsInput() const
{
    if (buttons != 0)
        return true;
    for (uint8_t key : keys)
        if (key != 0)
            return true;
    return false;
}

namespace RtvKeySlots {

int SlotOf(int32_t key)
{
    const uint32_t bits = uint32_t(key);
    if (bits & kUnslottedBits)
        return -1;
    return int(bits & 0xFF) + ((bits & kSpecialBits) ? 256 : 0);
}

int32_t KeyOf(int slot)
{
    return slot < 256 ? slot : kSpecialKeyBase + (slot - 256);
}

} // namespace RtvKeySlots
