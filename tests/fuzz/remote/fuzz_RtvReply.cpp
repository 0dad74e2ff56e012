// The remote-view client's side of a reply over fuzzed input: the bytes arrive as the client's
// link stream (reassembled by the link's receiver, in fuzzed pieces and pauses), and every
// message handed out goes through the reply parser. The JPEG it points at must lie inside the
// message, its length must be what the header says and fit behind the header; a message the
// parser refuses gives no image. The first byte chooses whether the payload is parsed directly.

#include "app/remote/logic/RtvProtocol.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "io/link/QorvNetReceiver.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void ParseAndCheck(const uint8_t* payload, int64_t length)
{
    RtvReplyHeader header;
    const uint8_t* jpeg = nullptr;
    const int32_t n = ParseRtvReply(payload, length, header, &jpeg);
    if (n <= 0) {
        FuzzCheck(n == 0 && jpeg == nullptr);
        return;
    }
    FuzzCheck(length >= RtvProtocol::kReplyHeaderSize);
    FuzzCheck(n == header.jpegLength && n <= length - RtvProtocol::kReplyHeaderSize);
    FuzzCheck(jpeg == payload + RtvProtocol::kReplyHeaderSize);
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum = uint8_t(sum + jpeg[i]); // every byte it hands out can be read
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        ParseAndCheck(data + 1, int64_t(size - 1));
        return 0;
    }
    QorvNetReceiver receiver(false);
    receiver.SetMaxPayloadLength(1 << 20);
    size_t at = 1;
    while (at < size) {
        const size_t piece = std::min<size_t>(size - at, 1 + data[at] % 97);
        ++at;
        size_t count = std::min(piece, size - at);
        count = size_t(std::min<int64_t>(int64_t(count), receiver.BytesWanted()));
        if (count > 0) {
            uint8_t* into = receiver.PrepareRead(int64_t(count));
            if (!into)
                break;
            std::memcpy(into, data + at, count);
            receiver.StreamBytesRead(int64_t(count));
            at += count;
        } else {
            receiver.StreamPaused();
        }
        while (receiver.TakeEchoDue() > 0) { }
        if (receiver.FrameReady()) {
            uint8_t type = 0;
            uint8_t* payload = nullptr;
            const int64_t length = receiver.TakeFrame(type, payload);
            ParseAndCheck(payload, length);
            receiver.ReleaseHandedOut();
        }
        if (receiver.Blocked())
            receiver.Reset(); // the client flushes before its next request
    }
    return 0;
}
