#pragma once

#include "model/brivak_global.h"

#include <cstdint>
#include <cstdio>

// A binary file for model code over a buffered standard stream. Every operation on an object
// that is not open does nothing and returns 0. One object belongs to one thread; the destructor
// closes the stream.
class BRIVAK_EXPORT SimFileData
{
public:
    // Open modes: the stream is opened "rb", "wb", "ab" or "rb+"; any other value reads.
    enum OpenMode { ModeRead = 0, ModeWrite = 1, ModeAppend = 2, ModeReadUpdate = 3 };

    SimFileData() = default;
    ~SimFileData();
    SimFileData(const SimFileData&) = delete;
    SimFileData& operator=(const SimFileData&) = delete;

    // Opening an open object closes its stream first.
    bool Open(const char* path, int mode);
    int Close();
    // Size in bytes; the read position stays where it was.
    int64_t GetFileSize();
    // Offset from the start; -1 when it lies beyond what the stream can address.
    int Seek(uint64_t offset);
    int SeekToEof();
    uint64_t Read(void* buffer, uint64_t count);
    uint64_t Write(const void* data, uint64_t count);

private:
    FILE* m_file = nullptr;
};
