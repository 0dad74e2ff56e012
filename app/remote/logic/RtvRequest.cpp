#include "app/remote/logic/RtvRequest.h"

#include <cstring>

using namespace RtvProtocol;

bool DecodeRtvRequest(const uint8_t* payload, int64_t length, RtvRequest& request)
{
    if (!payload || length != kRequestSize)
        return false;
    std::memcpy(request.head, payload, kEchoedBytes);
    request.fullScreen = payload[kFullScreen] != 0;
    request.captureKind = payload[kCaptureKindAt];
    request.takeControl = payload[kTakeControl] != 0;
    request.systemEvents = payload[kSystemEvents] != 0;
    request.scale = ReadInt32(payload + kScale);
    request.quality = ReadInt32(payload + kQuality);
    request.width = ReadInt32(payload + kWidth);
    request.height = ReadInt32(payload + kHeight);
    request.controlLength = ReadInt32(payload + kControlLength);
    std::memcpy(request.keys, payload + kKeys, kKeySlots);
    request.modifiers = ReadInt32(payload + kModifiers);
    request.lastChar = payload[kLastChar];
    request.buttons = ReadInt32(payload + kButtons);
    request.doubleClick = payload[kDoubleClick] != 0;
    request.x = ReadInt32(payload + kPointerX);
    request.y = ReadInt32(payload + kPointerY);
    request.wheelX = ReadInt32(payload + kWheelX);
    request.wheelY = ReadInt32(payload + kWheelY);
    return true;
}

void EncodeRtvRequest(const RtvRequest& request, uint8_t* out)
{
    out[kFullScreen] = request.fullScreen ? 1 : 0;
    out[kCaptureKindAt] = request.captureKind;
    out[kTakeControl] = request.takeControl ? 1 : 0;
    out[kSystemEvents] = request.systemEvents ? 1 : 0;
    WriteInt32(out + kScale, request.scale);
    WriteInt32(out + kQuality, request.quality);
    WriteInt32(out + kWidth, request.width);
    WriteInt32(out + kHeight, request.height);
    WriteInt32(out + kControlLength, request.controlLength);
    std::memcpy(out + kKeys, request.keys, kKeySlots);
    WriteInt32(out + kModifiers, request.modifiers);
    out[kLastChar] = request.lastChar;
    WriteInt32(out + kButtons, request.buttons);
    out[kDoubleClick] = request.doubleClick ? 1 : 0;
    WriteInt32(out + kPointerX, request.x);
    WriteInt32(out + kPointerY, request.y);
    WriteInt32(out + kWheelX, request.wheelX);
    WriteInt32(out + kWheelY, request.wheelY);
}
