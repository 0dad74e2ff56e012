#pragma once

#include <QSharedMemory>
#include <QString>
#include <cstdint>

// A one-way message box in a named shared-memory segment: write sequence, acknowledged
// sequence and length (three int32), then the data. The writer puts one message at a time;
// the reader takes each new one and acknowledges it. Sizes are checked against the segment as
// it really is, whatever size the other side was given.
//
// Threads: one thread at a time per object; every access to the block is made under the
// segment's lock, which other processes share. Owns its QSharedMemory (detached on destruction).
class SimSharedMemory
{
public:
    static constexpr int kHeaderSize = 12;

    // With `create` a segment of dataSize + 12 bytes is created, else an existing one is
    // attached; a failure is not reported (IsOpen attaches later).
    SimSharedMemory(bool create, int dataSize, const QString& key);
    ~SimSharedMemory();

    SimSharedMemory(const SimSharedMemory&) = delete;
    SimSharedMemory& operator=(const SimSharedMemory&) = delete;

    // 1 when attached (attaching read-write if needed), else -1.
    int IsOpen();
    // 1 when the block's lock cannot be taken, 0 when it can.
    int IsAccessible();
    // 1 when the reader has acknowledged the last message, else 0 (also when the lock fails).
    int IsWriteAcknowledged();
    // The length; -1 when it is below 0 or does not fit; 0 when the block cannot be locked.
    int Write(const uint8_t* data, int length);
    // The length of a new message; 0 none or lock failure; -1 when it does not fit.
    int Read(uint8_t* buffer, int capacity);

    // Data bytes the block can carry: the size given, bounded by the real segment.
    int DataCapacity() const;

private:
    bool Lock();
    int32_t* Words() const;

    QSharedMemory m_memory;
    int32_t m_dataSize;
    int32_t m_sequence = 0; // writer: last message written; reader: last message taken
};
