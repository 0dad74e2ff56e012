#pragma once

#include <cstdint>
#include <cstring>

// The remote-view protocol over the framed link: a client's request of 562 bytes and the
// server's reply of a 24-byte header and a JPEG image, each one link message of type 0, integers
// signed 32-bit little-endian. Outside clients speak these layouts (docs/remote-view.md): they
// change only with every client.
namespace RtvProtocol {

constexpr uint8_t kMessageType = 0;
constexpr int kRequestSize = 562;
constexpr int kReplyHeaderSize = 24;
// Bytes 0..11 of a request come back in its reply (byte 2 replaced by the control state).
constexpr int kEchoedBytes = 12;
constexpr int kKeySlots = 512;
constexpr int32_t kControlBlockLength = 538;
// Pointer coordinates run across the captured area from 0 to this.
constexpr int32_t kPointerRange = 10000;
// A server link refuses announced payloads above this (a request is 562 bytes).
constexpr int64_t kServerMaxPayload = 4096;
constexpr int kCaptureKind = 2;

// Request offsets.
constexpr int kFullScreen = 0;
constexpr int kCaptureKindAt = 1;
constexpr int kTakeControl = 2;
constexpr int kSystemEvents = 3;
constexpr int kScale = 4;
constexpr int kQuality = 8;
constexpr int kWidth = 12;
constexpr int kHeight = 16;
constexpr int kControlLength = 20;
constexpr int kKeys = 24;
constexpr int kModifiers = 536;
constexpr int kLastChar = 540;
constexpr int kButtons = 541;
constexpr int kDoubleClick = 545;
constexpr int kPointerX = 546;
constexpr int kPointerY = 550;
constexpr int kWheelX = 554;
constexpr int kWheelY = 558;

// Reply offsets.
constexpr int kControlState = 2;
constexpr int kImageWidth = 12;
constexpr int kImageHeight = 16;
constexpr int kJpegLength = 20;

// Mouse buttons of the request.
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;
constexpr int32_t kMiddleButton = 4;

inline int32_t ReadInt32(const uint8_t* at)
{
    const uint32_t value = uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16)
        | (uint32_t(at[3]) << 24);
    int32_t signedValue;
    std::memcpy(&signedValue, &value, sizeof value);
    return signedValue;
}

inline void WriteInt32(uint8_t* at, int32_t signedValue)
{
    uint32_t value;
    std::memcpy(&value, &signedValue, sizeof value);
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

} // namespace RtvProtocol
