#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// The fuzzer's bytes read as a stream of choices: past the end every read gives zeros, so a
// short input is still a whole case.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool Empty() const { return m_at >= m_size; }
    size_t Left() const { return m_size - m_at; }
    uint8_t Byte() { return Empty() ? 0 : m_data[m_at++]; }
    // A number in 0 .. below-1 from the next two bytes.
    int Number(int below) { return below <= 1 ? 0 : int((Byte() | Byte() << 8) % below); }
    int32_t Int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(Byte()) << (8 * i);
        int32_t signedValue;
        std::memcpy(&signedValue, &value, sizeof value);
        return signedValue;
    }
    // `count` bytes (zeros past the end) copied out.
    std::vector<uint8_t> Bytes(size_t count)
    {
        std::vector<uint8_t> out(count, 0);
        const size_t n = std::min(count, Left());
        if (n > 0)
            std::memcpy(out.data(), m_data + m_at, n);
        m_at += n;
        return out;
    }
    // The next `count` bytes in place (fewer when the input ends first).
    const uint8_t* Take(size_t count)
    {
        const uint8_t* at = m_data + m_at;
        m_at += std::min(count, Left());
        return at;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A broken invariant stops the fuzzer with the input that broke it.
inline void FuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}
