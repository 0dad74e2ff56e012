// A board node run by model code on the far end of a pseudo-terminal pair, as a second
// process for the board master's serial tests. Prints "READY <tty>" once the node serves the
// other end, then "OUT <hex>" whenever the master changes its user output. Ends when stdin
// closes or after 60 s. With the arguments "rs485 <address>" it is a slave on a bus: it takes
// only the frames behind the prefix 0xAA, <address> (the others go to other slaves).
//
// The node: DI0, DO0, UDI0 (2.5 as float bits), UDO0.

#include "model/board/QorvNode.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Keeps the bytes of the frames addressed to this slave; the rest of a bus's traffic is dropped.
class BusFilter
{
public:
    explicit BusFilter(int address)
        : m_address(address)
    {
    }

    int Take(const uint8_t* bytes, int count, uint8_t* mine)
    {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const uint8_t b = bytes[i];
            if (m_left == 0 && m_at == 0 && b != 0xAA)
                continue;
            if (m_left == 0) {
                // Prefix and header: 0xAA, address, code, length low, length high, checksum.
                m_head[m_at++] = b;
                if (m_at < 6)
                    continue;
                const int n = m_head[3] | (m_head[4] << 8);
                m_left = 4 + n + ((m_head[2] & 0x80) ? 1 : 0);
                m_mine = m_head[1] == m_address;
                if (m_mine) {
                    std::memcpy(mine + kept, m_head + 2, 4);
                    kept += 4;
                }
                m_left -= 4;
                m_at = 0;
                continue;
            }
            if (m_mine)
                mine[kept++] = b;
            --m_left;
        }
        return kept;
    }

private:
    int m_address;
    uint8_t m_head[6] = {};
    int m_at = 0;
    int m_left = 0;
    bool m_mine = false;
};

} // namespace

int main(int argc, char** argv)
{
    const bool bus = argc >= 3 && std::strcmp(argv[1], "rs485") == 0;
    BusFilter filter(bus ? std::atoi(argv[2]) : 0);
    int far = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&far, &slave, name, nullptr, nullptr) != 0)
        return 1;
    termios raw {};
    ::tcgetattr(far, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(far, TCSANOW, &raw);
    GPIO_IO_STRUCT ios[4] {};
    GPIO_IO_GRP_STRUCT group { ios, 1, 1, 0, 0, 0, 1, 1, 4 };
    uint8_t buffer[512] {};
    QorvNode node;
    node.Initialize("node", &group, buffer, sizeof buffer);
    const float input = 2.5f;
    std::printf("READY %s\n", name);
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int32_t lastOutput = 0;
    uint8_t in[512];
    uint8_t out[64];
    while (std::chrono::steady_clock::now() < end) {
        // Model code writes its inputs every step (a configuration write resets them).
        std::memcpy(&ios[2].value, &input, 4);
        pollfd p[2] = { { far, POLLIN, 0 }, { 0, POLLIN, 0 } };
        int count = 0;
        if (::poll(p, 2, 1) > 0) {
            if (p[1].revents & (POLLIN | POLLHUP)) {
                char sink[64];
                if (::read(0, sink, sizeof sink) <= 0)
                    break;
            }
            if (p[0].revents & POLLIN) {
                uint8_t raw[512];
                const ssize_t n = ::read(far, bus ? raw : in, sizeof in);
                count = n > 0 ? int(n) : 0;
                if (bus)
                    count = filter.Take(raw, count, in);
            }
        }
        for (int guard = 0; guard < 64; ++guard) {
            int outCount = 0;
            node.Loop(count > 0 ? in : nullptr, &count, out, sizeof out, &outCount);
            if (outCount == 0)
                break;
            if (::write(far, out, size_t(outCount)) != outCount)
                return 1;
        }
        if (ios[3].value != lastOutput) {
            lastOutput = ios[3].value;
            std::printf("OUT %08x\n", unsigned(lastOutput));
            std::fflush(stdout);
        }
    }
    ::close(slave);
    ::close(far);
    return 0;
}
