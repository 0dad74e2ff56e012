// The remote-view server's side of a request over fuzzed input: the request decoder on messages
// of fuzzed lengths, the control part taken into the control state, the pointer mapping with a
// fuzzed screen and window frame, the replay's plan and its device records written into the
// recording sink, releases when control ends, and the reply header. The mapped point must lie
// inside the screen or inside the window's frame, a release turn must leave nothing held, and
// every record must be a key, wheel or SYN record of the device's codes.

#include "app/remote/logic/RtvControlState.h"
#include "app/remote/logic/RtvPointerMapping.h"
#include "app/remote/logic/RtvProtocol.h"
#include "app/remote/logic/RtvReplayPlan.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "app/remote/logic/RtvRequest.h"
#include "app/remote/logic/RtvSysEventWriter.h"
#include "platform/RecordingInputSink.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace RtvPointerMapping;

int32_t Small(FuzzInput& in)
{
    return int32_t(in.Byte() | (in.Byte() << 8)) - 2000;
}

void CheckPoint(const Point& p, int32_t maxX, int32_t maxY)
{
    FuzzCheck(p.x >= 0 && p.x <= std::max(maxX, 0));
    FuzzCheck(p.y >= 0 && p.y <= std::max(maxY, 0));
}

void CheckRecords(QorvPlatform::RecordingInputSink& sink)
{
    for (const auto& event : sink.Events()) {
        FuzzCheck(event.seconds == 0 && event.microseconds == 0);
        if (event.type == QorvPlatform::InputCodes::kEvSyn)
            FuzzCheck(event.code == 0 && event.value == 0);
        else if (event.type == QorvPlatform::InputCodes::kEvKey)
            FuzzCheck(
                event.code > 0 && event.code <= 0x112 && (event.value == 0 || event.value == 1));
        else
            FuzzCheck(event.type == QorvPlatform::InputCodes::kEvRel
                && event.code == QorvPlatform::InputCodes::kRelWheel);
    }
    sink.Clear();
}

// One request's turn as the server runs it (system-events mode, into the sink).
void Turn(const RtvRequest& request, bool allowSystemEvents, RtvControlState& state,
    RtvReplayMemory& memory, RtvSysEventWriter& writer, const Point& screen,
    const Point& frameTopLeft, const Point& frameBottomRight)
{
    state.TakeControlPart(request, allowSystemEvents);
    FuzzCheck(state.x >= 0 && state.x <= RtvProtocol::kPointerRange);
    FuzzCheck(state.y >= 0 && state.y <= RtvProtocol::kPointerRange);
    if (RtvReplayPlan::TakePointer(state, memory)) {
        if (request.fullScreen)
            CheckPoint(ScreenPoint(screen.x, screen.y, state.x, state.y), screen.x, screen.y);
        else
            CheckPoint(WindowPoint(frameTopLeft, frameBottomRight, state.x, state.y),
                frameBottomRight.x, frameBottomRight.y);
    }
    std::vector<RtvInputAction> actions;
    RtvReplayPlan::TakeInput(state, memory, actions);
    FuzzCheck(actions.size() <= 1 + 3 + 1 + RtvProtocol::kKeySlots);
    for (const RtvInputAction& action : actions)
        writer.Replay(action);
    FuzzCheck(state.doubleClick == 0 && state.wheelX == 0 && state.wheelY == 0);
}

void EndControl(RtvControlState& state, RtvReplayMemory& memory, RtvSysEventWriter& writer)
{
    state.ReleaseAll();
    std::vector<RtvInputAction> actions;
    RtvReplayPlan::TakeReleases(memory, actions);
    for (const RtvInputAction& action : actions) {
        FuzzCheck(!action.down);
        writer.Replay(action);
    }
    FuzzCheck(!memory.HoldsInput());
    state.Reset();
    memory.Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t flags = in.Byte();
    const Point screen { Small(in), Small(in) };
    const Point frameTopLeft { Small(in), Small(in) };
    const Point frameBottomRight { Small(in), Small(in) };
    QorvPlatform::RecordingInputSink sink;
    sink.Open();
    RtvSysEventWriter writer;
    writer.CreateDevice(sink, screen.x, screen.y);
    sink.Clear();
    RtvControlState state;
    RtvReplayMemory memory;

    for (int message = 0; message < 64 && !in.Empty(); ++message) {
        // Mostly whole requests; now and then one byte short or long, or any length.
        const uint8_t choice = in.Byte();
        size_t length = RtvProtocol::kRequestSize;
        if (choice % 16 == 1)
            length = RtvProtocol::kRequestSize - 1;
        else if (choice % 16 == 2)
            length = RtvProtocol::kRequestSize + 1;
        else if (choice % 16 == 3)
            length = in.Byte() * 4;
        const std::vector<uint8_t> payload = in.Bytes(length);
        RtvRequest request;
        const bool decoded = DecodeRtvRequest(payload.data(), int64_t(payload.size()), request);
        FuzzCheck(decoded == (length == size_t(RtvProtocol::kRequestSize)));
        if (!decoded)
            continue;
        uint8_t header[RtvProtocol::kReplyHeaderSize];
        const Size scaled = ScaledSize(frameBottomRight.x, frameBottomRight.y, request.scale);
        WriteRtvReplyHeader(payload.data(), choice & 0x80, scaled.width, scaled.height,
            int64_t(request.quality) * 7, header);
        FuzzCheck(header[RtvProtocol::kControlState] == ((choice & 0x80) ? 1 : 0));
        FuzzCheck(RtvProtocol::ReadInt32(header + RtvProtocol::kJpegLength) >= 0);
        const int32_t quality = JpegQuality(request.quality);
        FuzzCheck(quality >= 0 && quality <= 100);
        if (request.takeControl)
            Turn(request, flags & 1, state, memory, writer, screen, frameTopLeft, frameBottomRight);
        else if (memory.HoldsInput())
            EndControl(state, memory, writer);
        CheckRecords(sink);
    }
    EndControl(state, memory, writer);
    CheckRecords(sink);
    writer.DestroyDevice();
    return 0;
}
