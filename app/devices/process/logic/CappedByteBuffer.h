#pragma once

#include <cstdint>
#include <vector>

// The output of a child program that the model has not read yet: bytes in arrival order, at most
// a fixed capacity. When more arrive than fit, the oldest go first, so the model always reads
// the newest output and a chatty program never grows the buffer.
//
// Threads: none of its own; the owner guards it (the child process's shared state). The storage
// is taken once by the constructor; Append and TakeInto never allocate.
class CappedByteBuffer
{
public:
    explicit CappedByteBuffer(int64_t capacity);

    int64_t Capacity() const { return int64_t(m_bytes.size()); }
    int64_t Size() const { return m_size; }

    // Appends `count` bytes; answers how many held bytes were dropped to make room (the oldest,
    // or the first bytes of `data` itself when it alone exceeds the capacity).
    int64_t Append(const char* data, int64_t count);
    // Copies the oldest min(length, Size()) bytes to `out` and empties the buffer: what does not
    // fit is dropped. Answers the bytes copied.
    int64_t TakeInto(char* out, int64_t length);
    void Clear();

private:
    std::vector<char> m_bytes;
    int64_t m_start = 0; // index of the oldest byte
    int64_t m_size = 0;
};
