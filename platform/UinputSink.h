#pragma once

#include "platform/InputSink.h"

#include <string>

namespace QorvPlatform {

// The Linux virtual input device: the device node (by default "/dev/uinput") opened write-only
// and non-blocking, its control calls and record writes. Closing destroys nothing by itself;
// the owner asks for DestroyDevice first.
//
// Threads: one thread at a time. Owns the descriptor.
class UinputSink : public InputSink
{
public:
    static constexpr const char* kDefaultPath = "/dev/uinput";

    explicit UinputSink(std::string path = kDefaultPath);
    ~UinputSink() override;

    UinputSink(const UinputSink&) = delete;
    UinputSink& operator=(const UinputSink&) = delete;

    bool Open() override;
    bool IsOpen() const override { return m_fd >= 0; }
    int Setup(InputSetupCall call, int value) override;
    bool WriteSetup(const InputDeviceSetup& setup) override;
    bool WriteEvent(const InputEventRecord& record) override;
    void Close() override;
    std::string LastError() const override { return m_lastError; }
    bool ReachesSystem() const override { return true; }

private:
    bool WriteAll(const void* bytes, size_t size);
    void NoteError(const char* what);

    std::string m_path;
    int m_fd = -1;
    std::string m_lastError;
};

} // namespace QorvPlatform
