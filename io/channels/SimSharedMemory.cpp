#include "io/channels/SimSharedMemory.h"

#include <algorithm>
#include <cstring>

namespace {
enum Word { WriteSequence = 0, AckSequence = 1, Length = 2 };
}

SimSharedMemory::SimSharedMemory(bool create, int dataSize, const QString& key)
    : m_memory(key)
    , m_dataSize(std::max(dataSize, 0))
{
    if (create)
        m_memory.create(m_dataSize + kHeaderSize, QSharedMemory::ReadWrite);
    else
        m_memory.attach(QSharedMemory::ReadWrite);
}

SimSharedMemory::~SimSharedMemory() = default; // QSharedMemory detaches

int SimSharedMemory::IsOpen()
{
    if (m_memory.isAttached() || m_memory.attach(QSharedMemory::ReadWrite))
        return 1;
    return -1;
}

int SimSharedMemory::IsAccessible()
{
    if (!m_memory.lock())
        return 1;
    m_memory.unlock();
    return 0;
}

int SimSharedMemory::IsWriteAcknowledged()
{
    if (!Lock())
        return 0;
    const int acknowledged = Words()[AckSequence] != 0 ? 1 : 0;
    m_memory.unlock();
    return acknowledged;
}

int SimSharedMemory::Write(const uint8_t* data, int length)
{
    if (length < 0 || length > m_dataSize)
        return -1;
    if (!Lock())
        return 0;
    if (length > DataCapacity()) {
        m_memory.unlock();
        return -1; // the segment is smaller than this side was told
    }
    int32_t* words = Words();
    words[WriteSequence] = ++m_sequence;
    words[AckSequence] = 0;
    words[Length] = length;
    if (length > 0)
        std::memcpy(words + 3, data, size_t(length));
    m_memory.unlock();
    return length;
}

int SimSharedMemory::Read(uint8_t* buffer, int capacity)
{
    if (!Lock())
        return 0;
    int32_t* words = Words();
    int result = 0;
    if (words[WriteSequence] != m_sequence) {
        m_sequence = words[WriteSequence];
        words[AckSequence] = m_sequence;
        const int32_t length = words[Length];
        if (length < 0 || length > m_dataSize || length > DataCapacity() || length > capacity) {
            result = -1; // taken and lost: it does not fit
        } else {
            if (length > 0)
                std::memcpy(buffer, words + 3, size_t(length));
            result = length;
        }
    }
    m_memory.unlock();
    return result;
}

int SimSharedMemory::DataCapacity() const
{
    if (!m_memory.isAttached())
        return 0;
    const qint64 room = qint64(m_memory.size()) - kHeaderSize;
    return int(std::max<qint64>(0, std::min<qint64>(room, m_dataSize)));
}

// Locks an attached block whose header fits the segment.
bool SimSharedMemory::Lock()
{
    if (!m_memory.isAttached() || m_memory.size() < kHeaderSize)
        return false;
    return m_memory.lock();
}

int32_t* SimSharedMemory::Words() const
{
    return static_cast<int32_t*>(const_cast<void*>(m_memory.constData()));
}
