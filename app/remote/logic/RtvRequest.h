#pragma once

#include "app/remote/logic/RtvProtocol.h"

#include <cstdint>

// One remote-view request, as decoded from (or encoded into) its 562 bytes. The flags are
// non-zero bytes on the wire; `head` keeps bytes 0..11 as they came, for the reply.
struct RtvRequest
{
    uint8_t head[RtvProtocol::kEchoedBytes] = {};
    bool fullScreen = false;
    uint8_t captureKind = RtvProtocol::kCaptureKind;
    bool takeControl = false;
    bool systemEvents = false;
    int32_t scale = 0;
    int32_t quality = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t controlLength = RtvProtocol::kControlBlockLength;
    uint8_t keys[RtvProtocol::kKeySlots] = {};
    int32_t modifiers = 0;
    uint8_t lastChar = 0;
    int32_t buttons = 0;
    bool doubleClick = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheelX = 0;
    int32_t wheelY = 0;
};

// Decodes a message payload; false (and `request` untouched) unless it is exactly 562 bytes.
// The message type and the control block's length field are not checked.
bool DecodeRtvRequest(const uint8_t* payload, int64_t length, RtvRequest& request);
// Writes the 562 request bytes (flags as 0 or 1); `head` is not read.
void EncodeRtvRequest(const RtvRequest& request, uint8_t* out);
