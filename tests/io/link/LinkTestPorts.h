#pragma once

#include <QTcpServer>
#include <QUdpSocket>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Ports for link tests, so they need no fixed port (and no serial lock). A port the system
// hands out for port 0 is free only until the probe closes: another test process's socket can
// take it before the peer binds, and with address sharing both then receive. So ports come
// from below the kernel's ephemeral range (which it never hands out for port 0), and a lock
// file held for the life of the test process keeps other test processes off the same port.
namespace LinkTestPorts {

inline bool ProbeBind(quint16 port, bool tcp)
{
    if (tcp) {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, port);
    }
    QUdpSocket probe;
    return probe.bind(
        QHostAddress(QHostAddress::LocalHost), port, QAbstractSocket::DontShareAddress);
}

inline quint16 ReservePort(bool tcp)
{
    static std::mutex guard;
    static std::vector<int> held; // lock files kept open until the process ends
    std::lock_guard<std::mutex> lock(guard);
    static std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<int> pick(20000, 32000);
    for (int attempt = 0; attempt < 5000; ++attempt) {
        const quint16 port = quint16(pick(random));
        const std::string path = "/tmp/qorv-test-port-" + std::to_string(port) + ".lock";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !ProbeBind(port, tcp)) {
            ::close(fd);
            continue;
        }
        held.push_back(fd);
        return port;
    }
    return 0;
}

inline quint16 FreeTcpPort()
{
    return ReservePort(true);
}

inline quint16 FreeUdpPort()
{
    return ReservePort(false);
}

// Holds a fixed port (one the code under test binds by itself, such as the board master's first
// local UDP port) for one test case: waits until no other test process on this machine holds
// it. Every test run on the machine shares the loopback address, and two sockets sharing one
// UDP port steal each other's datagrams. Returns the lock file to close when done, or -1.
inline int LockFixedPort(quint16 port, int boundMs = 120000)
{
    const std::string path = "/tmp/qorv-test-port-" + std::to_string(port) + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fd;
}

// Repeats `step` until it answers true or a generous bound passes; the bound only keeps a
// broken test from hanging.
inline bool PollUntil(const std::function<bool()>& step, int boundMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (std::chrono::steady_clock::now() < end) {
        if (step())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace LinkTestPorts
