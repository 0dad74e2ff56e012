#pragma once

#include <cstdint>

// The 24-byte header in front of the JPEG of a remote-view reply: bytes 0..11 of the request
// (byte 2 replaced by the control state), the image's width and height and the JPEG length.
struct RtvReplyHeader
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t jpegLength = 0;
};

// Writes the header for `request` (its first 12 bytes); a negative JPEG length is written as 0.
void WriteRtvReplyHeader(const uint8_t* request, bool controlState, int32_t width, int32_t height,
    int64_t jpegLength, uint8_t* out);

// Reads a reply payload of `length` bytes: the JPEG length, with `header` filled and `jpeg`
// pointing at the image inside the payload. 0 (and `jpeg` null) for a payload shorter than the
// header, a length of 0 or less, or a length that runs past the payload's end.
int32_t ParseRtvReply(
    const uint8_t* payload, int64_t length, RtvReplyHeader& header, const uint8_t** jpeg);
