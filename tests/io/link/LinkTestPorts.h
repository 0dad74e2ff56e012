#pragma once

#include <QTcpServer>
#include <QUdpSocket>

#include <chrono>
#include <functional>
#include <thread>

// Ports the system hands out as free, so link tests need no fixed port (and no serial lock).
namespace LinkTestPorts {

inline quint16 FreeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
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
