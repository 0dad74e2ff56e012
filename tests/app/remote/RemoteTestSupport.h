#pragma once

#include "../../io/link/LinkTestPorts.h"
#include "app/remote/logic/RtvProtocol.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "app/remote/logic/RtvRequest.h"
#include "io/link/QorvNet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace RemoteTest {

constexpr const char* kPassPhrase = "remote view test phrase";
constexpr int kReplyWaitMs = 10000; // generous: the suite may run on a loaded machine

// Four consecutive ports, each held by a lock file for the life of the process (as the link
// tests hold theirs) and free to bind now.
inline int ReserveBasePort(bool tcp, int count = 4)
{
    static std::vector<int> held;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        const int base = 20000 + 4 * ((::getpid() * 7919 + attempt * 104729) % 3000);
        std::vector<int> locks;
        for (int port = base; port < base + count; ++port) {
            const std::string path = "/tmp/qorv-test-port-" + std::to_string(port) + ".lock";
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                break;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0
                || !LinkTestPorts::ProbeBind(quint16(port), tcp)) {
                ::close(fd);
                break;
            }
            locks.push_back(fd);
        }
        if (int(locks.size()) == count) {
            held.insert(held.end(), locks.begin(), locks.end());
            return base;
        }
        for (int fd : locks)
            ::close(fd);
    }
    return 0;
}

// Runs the event loop (the server's grabs and the replay's events happen there) until the
// condition holds or the bound passes.
inline bool Spin(const std::function<bool()>& condition, int boundMs = kReplyWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline void SpinFor(int ms)
{
    Spin([] { return false; }, ms);
}

struct Reply
{
    std::vector<uint8_t> head; // the reply's first 12 bytes
    RtvReplyHeader header;
    QByteArray jpeg;
    QImage image; // decoded independently of the server
};

// One client of the server's link on `port`, run from the test's (GUI) thread.
class Client
{
public:
    Client(int port, bool tcp, bool cipher)
        : m_link(std::make_unique<QorvNet>(cipher ? 1 : 0, kPassPhrase, tcp, 0))
    {
        m_link->InitClient(0, "127.0.0.1", port, 2000);
        m_link->SendBuf(8192);
        m_link->RecvBuf(1 << 20);
        if (tcp)
            m_link->WaitForConnection(kReplyWaitMs); // the server makes its link in a pass
    }

    // Sends `size` payload bytes of the encoded request (padded with zeros past 562).
    bool Send(const RtvRequest& request, int size = RtvProtocol::kRequestSize)
    {
        std::vector<uint8_t> bytes(size_t(std::max(size, RtvProtocol::kRequestSize)), 0);
        EncodeRtvRequest(request, bytes.data());
        uint8_t* payload = m_link->SendBuf(size);
        std::copy(bytes.begin(), bytes.begin() + size, payload);
        // A datagram client's first send binds its socket; the next one goes out.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (m_link->SendData(0, size, 0) == size)
                return true;
        return false;
    }

    bool Receive(Reply& reply, int boundMs = kReplyWaitMs)
    {
        return Spin(
            [&] {
                uint8_t type = 0;
                uint8_t* payload = nullptr;
                const int64_t length = m_link->RecvData(type, payload);
                if (length < RtvProtocol::kReplyHeaderSize)
                    return false;
                reply.head.assign(payload, payload + 12);
                const uint8_t* jpeg = nullptr;
                const int32_t n = ParseRtvReply(payload, length, reply.header, &jpeg);
                reply.jpeg
                    = n > 0 ? QByteArray(reinterpret_cast<const char*>(jpeg), n) : QByteArray();
                reply.image = QImage();
                if (n > 0)
                    reply.image.loadFromData(reply.jpeg, "JPG");
                return true;
            },
            boundMs);
    }

    bool Exchange(const RtvRequest& request, Reply& reply)
    {
        return Send(request) && Receive(reply);
    }

    QorvNet& Link() { return *m_link; }
    void Close() { m_link.reset(); }

private:
    std::unique_ptr<QorvNet> m_link;
};

inline RtvRequest Request(int scale = 50, bool control = false)
{
    RtvRequest request;
    request.captureKind = 2;
    request.scale = scale;
    request.quality = 50;
    request.takeControl = control;
    return request;
}

} // namespace RemoteTest
