#pragma once

#include <atomic>

// A stand-in for the I/O runtime's serial exports over a pseudo-terminal: the port "COM0" is
// the file descriptor that the test sets. Sends can be limited to show partial writes.
namespace serialtest {
extern std::atomic<int> g_portFd;
extern std::atomic<int> g_sendLimit; // most bytes one send takes; -1 for no limit
extern std::atomic<int> g_inits;
extern std::atomic<int> g_initDelayMs; // how long opening takes
extern std::atomic<int> g_clears; // ports closed so far
} // namespace serialtest
