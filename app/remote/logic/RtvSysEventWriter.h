#pragma once

#include "app/remote/logic/RtvProtocol.h"
#include "app/remote/logic/RtvReplayPlan.h"
#include "platform/InputSink.h"

#include <cstdint>
#include <string>

// Writes the system-events replay into an input sink: the virtual device "QorvRtvDevice" and
// its key, button and wheel records, each group closed by a SYN report. No absolute-axis
// records are written (the pointer is placed through the cursor); a shifted character goes out
// as its unshifted key.
//
// A key goes up by the code it went down with, so releasing a key after another character was
// typed releases that key, not the later character's. A write that fails is noted once.
//
// Threads: one thread at a time (the server sets the device up before its link tasks start and
// removes it after they end; link task 0 writes in between). The sink is not owned.
class RtvSysEventWriter
{
public:
    static constexpr const char* kDeviceName = "QorvRtvDevice";
    static constexpr uint16_t kVendor = 0x1234;
    static constexpr uint16_t kProduct = 0x5678;

    enum class CreateResult : uint8_t {
        Created,
        NotCreated, // the create call failed (the sink stays open)
    };

    // Sets the device up on an opened sink: event, axis, wheel and key bits, the set-up record
    // (its axis maxima the screen size) and the create call.
    CreateResult CreateDevice(
        QorvPlatform::InputSink& sink, int32_t screenWidth, int32_t screenHeight);
    // Destroys and closes the device when one is open; nothing is written after.
    void DestroyDevice();
    bool HasDevice() const { return m_sink != nullptr; }

    // One replayed action: a key, a button change, a double click (two clicks) or a wheel turn.
    void Replay(const RtvInputAction& action);

    // A key by its character (below 256) or by the special-key table, then SYN.
    void PostSysKbEvent(uint32_t key, uint8_t character, bool down);
    // Every button that differs between the two masks, then SYN.
    void PostSysMouseButtonEvent(int32_t buttons, int32_t previousButtons);
    // Every button of the mask down, SYN, up, SYN.
    void PostSysMouseClickEvent(int32_t buttons);
    // The wheel's y delta as received, then SYN (the x delta is not written).
    void PostSysMouseWheelEvent(int32_t wheelY);

    // True once, for the first write that failed since the device was created; `why` says why.
    bool TakeWriteFailure(std::string& why);

private:
    void Write(uint16_t type, uint16_t code, int32_t value);
    void Sync();

    QorvPlatform::InputSink* m_sink = nullptr;
    uint16_t m_pressed[RtvProtocol::kKeySlots] = {}; // the code each slot went down with
    bool m_writeFailed = false;
    bool m_writeFailureTaken = false;
    std::string m_writeFailure;
};
