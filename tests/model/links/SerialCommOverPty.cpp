/*
 * Serves the serial exports from a plain file descriptor. Each opening creates a heap object that
 * SimSerialComm_Clear deletes again. Asking for available bytes or receiving polls the descriptor
 * into the port's own buffer, while peeking looks only at what is already there. The atomics let a
 * test steer and count calls that run on another thread.
 */
#include "SerialCommOverPty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace serialtest {
std::atomic<int> g_portFd { -1 };
std::atomic<int> g_sendLimit { -1 };
std::atomic<int> g_inits { 0 };
std::atomic<int> g_initDelayMs { 0 };
std::atomic<int> g_clears { 0 };
} // namespace serialtest

using namespace serialtest;

namespace {

struct Port
{
    int fd = -1;
    std::vector<uint8_t> buffer;
    int count = 0;

    void Poll()
    {
        // A full buffer is dropped whole; otherwise the read below would be asked for 0 bytes.
        if (count == static_cast<int>(buffer.size()))
            count = 0;
        const ssize_t r = ::read(fd, buffer.data() + count, buffer.size() - size_t(count));
        // On a quiet non-blocking descriptor read() gives -1, which leaves the count as it is.
        if (r > 0)
            count += static_cast<int>(r);
    }
    int Take(uint8_t* destination, int capacity)
    {
        const int n = std::min(capacity, count);
        std::memcpy(destination, buffer.data(), size_t(n));
        // The ranges can overlap, hence memmove: with 10 bytes held and 4 taken, 6 move to the
        // front.
        std::memmove(buffer.data(), buffer.data() + n, size_t(count - n));
        count -= n;
        return n;
    }
};

} // namespace

extern "C" {

void* SimSerialComm_Init(const char* portName, int, int, int, int, int, int receiveBufferSize)
{
    ++g_inits;
    std::this_thread::sleep_for(std::chrono::milliseconds(g_initDelayMs.load()));
    auto* port = new Port;
    port->buffer.resize(size_t(std::max(receiveBufferSize, 1)));
    if (portName && std::string(portName) == "COM0")
        port->fd = g_portFd.load();
    // A handle comes back even for a name that does not exist; only its fd of -1 shows that
    // nothing opened.
    return port;
}

int SimSerialComm_IsPortOpen(void* handle)
{
    return static_cast<Port*>(handle)->fd >= 0 ? 1 : -1;
}

int SimSerialComm_BytesAvailable(void* handle)
{
    auto* port = static_cast<Port*>(handle);
    if (port->fd >= 0)
        port->Poll();
    return port->count;
}

int SimSerialComm_PeekByte(void* handle, int position)
{
    auto* port = static_cast<Port*>(handle);
    return (position >= 0 && position < port->count) ? port->buffer[size_t(position)] : 0;
}

int SimSerialComm_Send(void* handle, const uint8_t* data, int n)
{
    auto* port = static_cast<Port*>(handle);
    if (n < 1)
        return n;
    const int limit = g_sendLimit.load();
    const int piece = limit >= 0 ? std::min(n, limit) : n;
    if (piece == 0)
        return 0;
    const ssize_t r = ::write(port->fd, data, size_t(piece));
    // A full pipe counts as 0 bytes taken, so the caller can try again; other errors give -1.
    return r < 0 ? (errno == EAGAIN ? 0 : -1) : static_cast<int>(r);
}

int SimSerialComm_Receive(void* handle, uint8_t* destination, int capacity, int, int)
{
    auto* port = static_cast<Port*>(handle);
    if (port->fd < 0) {
        port->count = 0;
        return -1;
    }
    port->Poll();
    return port->count > 0 ? port->Take(destination, capacity) : 0;
}

void SimSerialComm_Clear(void* handle)
{
    // The descriptor stays open, because the test owns and closes it.
    delete static_cast<Port*>(handle);
    ++g_clears;
}
}
