// The second process of the channel tests. It loads libQuelt.so with dlopen (exit 4 when a
// symbol is missing) and answers every message with its bytes reversed until it reads "quit"
// (exit 0) or waits 10 s for nothing (exit 2).
//
//   quelt_channel_peer <libQuelt.so> shm <key in> <key out> <data size>
//   quelt_channel_peer <libQuelt.so> remdata <kind> <local text|-> <remote text|->
//   quelt_channel_peer <libQuelt.so> remdata-read <kind> <local text|-> <remote text|->
//
// "remdata-read" prints the first message it reads and exits. Every mode prints "ready" once
// its channels exist.
#include "../QueltLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const char* TextOrNull(const char* text)
{
    return std::strcmp(text, "-") == 0 ? nullptr : text;
}

// Reads with `read` until a message comes; answers it reversed with `write`. 0 on "quit".
int Serve(const std::function<int(uint8_t*, int)>& read,
    const std::function<int(const uint8_t*, int)>& write)
{
    auto lastMessage = Clock::now();
    uint8_t buffer[4096];
    while (Clock::now() - lastMessage < std::chrono::seconds(10)) {
        const int length = read(buffer, sizeof buffer);
        if (length <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        lastMessage = Clock::now();
        if (length == 4 && std::memcmp(buffer, "quit", 4) == 0)
            return 0;
        std::reverse(buffer, buffer + length);
        while (write(buffer, length) <= 0 && Clock::now() - lastMessage < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 2;
}

void Ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

int SharedMemory(QueltLibrary& quelt, char** argv)
{
    const int size = std::atoi(argv[5]);
    void* in = quelt.SharedMemInit(0, size, argv[3]);
    void* out = quelt.SharedMemInit(0, size, argv[4]);
    if (quelt.SharedMemIsOpen(in) != 1 || quelt.SharedMemIsOpen(out) != 1)
        return 5;
    Ready();
    const int result = Serve([&](uint8_t* b, int n) { return quelt.SharedMemRead(in, b, n); },
        [&](const uint8_t* b, int n) { return quelt.SharedMemWrite(out, b, n); });
    quelt.SharedMemClear(in);
    quelt.SharedMemClear(out);
    return result;
}

int RemoteData(QueltLibrary& quelt, char** argv, bool readOnce)
{
    const int kind = std::atoi(argv[3]);
    void* channel = quelt.RemDataInit(TextOrNull(argv[4]), TextOrNull(argv[5]), kind, 4096);
    // A UDP channel binds on its first poll: only once bound can it hear the first datagram.
    if (kind == 2) {
        const auto start = Clock::now();
        while (quelt.RemDataIsOpen(channel) != 1 && Clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Ready();
    int result = 0;
    if (readOnce) {
        unsigned char buffer[4096];
        int length = 0;
        const auto start = Clock::now();
        while ((length = quelt.RemDataRead(channel, buffer, sizeof buffer)) <= 0
            && Clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::fwrite(buffer, 1, size_t(std::max(length, 0)), stdout);
        result = length > 0 ? 0 : 2;
    } else {
        result = Serve([&](uint8_t* b, int n) { return quelt.RemDataRead(channel, b, n); },
            [&](const uint8_t* b, int n) { return quelt.RemDataWrite(channel, b, n); });
    }
    quelt.RemDataClear(channel);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: quelt_channel_peer <lib> shm|remdata|remdata-read ...\n");
        return 1;
    }
    QueltLibrary quelt(argv[1]);
    if (!quelt.ok) {
        std::fprintf(stderr, "quelt_channel_peer: missing %s\n", quelt.missing.c_str());
        return 4;
    }
    const std::string mode = argv[2];
    if (mode == "shm")
        return SharedMemory(quelt, argv);
    return RemoteData(quelt, argv, mode == "remdata-read");
}
