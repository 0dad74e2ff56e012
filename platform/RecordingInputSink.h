#pragma once

#include "platform/InputSink.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace QorvPlatform {

// A sink that reaches nothing: it keeps every set-up call, set-up record and event record it is
// given, in order, so that tests can read what a device would have received. It keeps at most
// kMaxEntries entries and counts what came after. Tests may also make its writes fail.
//
// Threads: every call locks, so a test thread may read while the writer goes on.
class RecordingInputSink : public InputSink
{
public:
    static constexpr size_t kMaxEntries = 1 << 16;

    enum class Kind : uint8_t {
        Opened,
        SetupCall,
        SetupRecord,
        Event,
        Closed,
    };
    struct Entry
    {
        Kind kind = Kind::Opened;
        InputSetupCall call = InputSetupCall::SetEventBit;
        int value = 0;
        InputEventRecord event;
    };

    bool Open() override;
    bool IsOpen() const override;
    int Setup(InputSetupCall call, int value) override;
    bool WriteSetup(const InputDeviceSetup& setup) override;
    bool WriteEvent(const InputEventRecord& record) override;
    void Close() override;
    std::string LastError() const override;
    bool ReachesSystem() const override { return false; }

    std::vector<Entry> Entries() const;
    // Only the event records, in order.
    std::vector<InputEventRecord> Events() const;
    // The last set-up record written (all zero before the first).
    InputDeviceSetup LastSetup() const;
    size_t Dropped() const;
    void Clear();
    // Tests: the following writes fail (true) or succeed again (false).
    void SetWritesFail(bool fail);

private:
    void Add(const Entry& entry); // under m_mutex

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    InputDeviceSetup m_lastSetup;
    size_t m_dropped = 0;
    bool m_open = false;
    bool m_writesFail = false;
};

} // namespace QorvPlatform
