#include "platform/RecordingInputSink.h"

namespace QorvPlatform {

bool RecordingInputSink::Open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    Add(Entry { Kind::Opened, InputSetupCall::SetEventBit, 0, {} });
    return true;
}

bool RecordingInputSink::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

int RecordingInputSink::Setup(InputSetupCall call, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return -1;
    Add(Entry { Kind::SetupCall, call, value, {} });
    return 0;
}

bool RecordingInputSink::WriteSetup(const InputDeviceSetup& setup)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || m_writesFail)
        return false;
    m_lastSetup = setup;
    Add(Entry { Kind::SetupRecord, InputSetupCall::SetEventBit, 0, {} });
    return true;
}

bool RecordingInputSink::WriteEvent(const InputEventRecord& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || m_writesFail)
        return false;
    Add(Entry { Kind::Event, InputSetupCall::SetEventBit, 0, record });
    return true;
}

void RecordingInputSink::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return;
    m_open = false;
    Add(Entry { Kind::Closed, InputSetupCall::SetEventBit, 0, {} });
}

std::string RecordingInputSink::LastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writesFail ? "recording sink: writes refused" : std::string();
}

std::vector<RecordingInputSink::Entry> RecordingInputSink::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

std::vector<InputEventRecord> RecordingInputSink::Events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<InputEventRecord> events;
    for (const Entry& entry : m_entries)
        if (entry.kind == Kind::Event)
            events.push_back(entry.event);
    return events;
}

InputDeviceSetup RecordingInputSink::LastSetup() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastSetup;
}

size_t RecordingInputSink::Dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

void RecordingInputSink::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_dropped = 0;
}

void RecordingInputSink::SetWritesFail(bool fail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writesFail = fail;
}

void RecordingInputSink::Add(const Entry& entry)
{
    if (m_entries.size() >= kMaxEntries) {
        ++m_dropped;
        return;
    }
    m_entries.push_back(entry);
}

} // namespace QorvPlatform
