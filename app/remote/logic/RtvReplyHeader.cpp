#include "app/remote/logic/RtvReplyHeader.h"

#include "app/remote/logic/RtvProtocol.h"

#include <algorithm>
#include <cstring>

using namespace RtvProtocol;

void WriteRtvReplyHeader(const uint8_t* request, bool controlState, int32_t width, int32_t height,
    int64_t jpegLength, uint8_t* out)
{
    std::memcpy(out, request, kEchoedBytes);
    out[kControlState] = controlState ? 1 : 0;
    WriteInt32(out + kImageWidth, width);
    WriteInt32(out + kImageHeight, height);
    WriteInt32(out + kJpegLength, int32_t(std::clamp<int64_t>(jpegLength, 0, INT32_MAX)));
}

int32_t ParseRtvReply(
    const uint8_t* payload, int64_t length, RtvReplyHeader& header, const uint8_t** jpeg)
{
    if (jpeg)
        *jpeg = nullptr;
    if (!payload || length < kReplyHeaderSize)
        return 0;
    header.width = ReadInt32(payload + kImageWidth);
    header.height = ReadInt32(payload + kImageHeight);
    header.jpegLength = ReadInt32(payload + kJpegLength);
    // A server's length is taken only as far as its payload goes.
    if (header.jpegLength <= 0 || header.jpegLength > length - kReplyHeaderSize)
        return 0;
    if (jpeg)
        *jpeg = payload + kReplyHeaderSize;
    return header.jpegLength;
}
