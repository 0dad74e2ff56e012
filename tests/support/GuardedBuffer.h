#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

// A byte buffer with guard bytes on both sides: a function handed data() and size() that
// writes outside them changes a guard, which intact() reports.
class GuardedBuffer
{
public:
    static constexpr std::size_t kGuard = 64;
    static constexpr unsigned char kGuardByte = 0xA5;

    explicit GuardedBuffer(std::size_t size, unsigned char fill = 0x5A)
        : m_bytes(size + 2 * kGuard, kGuardByte)
        , m_size(size)
    {
        std::memset(data(), fill, size);
    }

    unsigned char* data() { return m_bytes.data() + kGuard; }
    const unsigned char* data() const { return m_bytes.data() + kGuard; }
    int size() const { return int(m_size); }

    bool intact() const
    {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (m_bytes[i] != kGuardByte || m_bytes[kGuard + m_size + i] != kGuardByte)
                return false;
        }
        return true;
    }

    std::vector<unsigned char> contents() const { return { data(), data() + m_size }; }

private:
    std::vector<unsigned char> m_bytes;
    std::size_t m_size;
};
