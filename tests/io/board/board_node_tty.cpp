// A board node run by model code on the far end of a pseudo-terminal pair, as a second
// process for the board master's serial tests. Prints "READY <tty>" once the node serves the
// other end, then "OUT <hex>" whenever the master changes its user output. Ends when stdin
// closes or after 60 s.
//
// The node: DI0, DO0, UDI0 (2.5 as float bits), UDO0.

#include "model/board/QorvNode.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

int main()
{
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
                const ssize_t n = ::read(far, in, sizeof in);
                count = n > 0 ? int(n) : 0;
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
