#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Where the remote view's system-wide input goes: a virtual input device of the Linux input
// layer (uinput), or, where that device cannot be opened, a recording sink that keeps the same
// set-up calls and event records for tests.
namespace QorvPlatform {

// Event types and codes of the Linux input layer used by the remote view.
namespace InputCodes {
constexpr uint16_t kEvSyn = 0;
constexpr uint16_t kEvKey = 1;
constexpr uint16_t kEvRel = 2;
constexpr uint16_t kEvAbs = 3;
constexpr uint16_t kSynReport = 0;
constexpr uint16_t kRelWheel = 8;
constexpr uint16_t kAbsX = 0;
constexpr uint16_t kAbsY = 1;
constexpr uint16_t kBtnLeft = 0x110;
constexpr uint16_t kBtnRight = 0x111;
constexpr uint16_t kBtnMiddle = 0x112;
constexpr uint16_t kBusUsb = 3;
} // namespace InputCodes

// One event record as the device takes it: the input event of the 64-bit ABI, 24 bytes (time,
// type, code, value). The remote view writes the time as 0.
struct InputEventRecord
{
    int64_t seconds = 0;
    int64_t microseconds = 0;
    uint16_t type = 0;
    uint16_t code = 0;
    int32_t value = 0;
};
static_assert(sizeof(InputEventRecord) == 24, "the device reads 24-byte records");

// The legacy set-up record of a virtual device, 1116 bytes: name, ids, force-feedback count and
// the limits of the 64 absolute axes.
struct InputDeviceSetup
{
    static constexpr int kNameSize = 80;
    static constexpr int kAxes = 64;

    char name[kNameSize] = {};
    uint16_t busType = 0;
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint16_t version = 0;
    uint32_t forceFeedbackEffects = 0;
    int32_t absMax[kAxes] = {};
    int32_t absMin[kAxes] = {};
    int32_t absFuzz[kAxes] = {};
    int32_t absFlat[kAxes] = {};
};
static_assert(sizeof(InputDeviceSetup) == 1116, "the device reads a 1116-byte set-up record");

// The set-up requests of a virtual device (the device node's control calls).
enum class InputSetupCall : uint8_t {
    SetEventBit,
    SetKeyBit,
    SetRelativeBit,
    SetAbsoluteBit,
    CreateDevice,
    DestroyDevice,
};

// Threads: one thread at a time uses a sink (the caller serialises); the recording sink's
// entries may also be read from another thread (it locks).
class InputSink
{
public:
    virtual ~InputSink() = default;

    // Opens the device node for writing without blocking; false, with the reason in LastError.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // One set-up call (`value` is the bit of the Set calls): 0 on success, negative on failure.
    virtual int Setup(InputSetupCall call, int value) = 0;
    virtual bool WriteSetup(const InputDeviceSetup& setup) = 0;
    virtual bool WriteEvent(const InputEventRecord& record) = 0;
    virtual void Close() = 0;
    virtual std::string LastError() const = 0;
    // False for the recording sink: what it takes reaches nothing on the system.
    virtual bool ReachesSystem() const = 0;
};

enum class InputSinkChoice : uint8_t {
    Device, // the virtual device where it opens for writing, else the recording sink
    Recording, // always the recording sink
};

// An opened sink of the choice. When the device was asked for and did not open, the recording
// sink comes back and `deviceFailure` (when given) holds why; otherwise it is left empty.
std::unique_ptr<InputSink> OpenInputSink(InputSinkChoice choice, std::string* deviceFailure);

} // namespace QorvPlatform
