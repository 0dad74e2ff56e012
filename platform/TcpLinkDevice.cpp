#include "platform/TcpLinkDevice.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int MillisecondsLeft(std::chrono::steady_clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now())
                          .count();
    return left > 0 ? int(left) : 0;
}

} // namespace

TcpLinkDevice::~TcpLinkDevice()
{
    Close();
}

bool TcpLinkDevice::Connect(uint16_t port, int timeoutMs)
{
    Close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        pollfd p { fd, POLLOUT, 0 };
        int error = 0;
        socklen_t length = sizeof error;
        if (errno != EINPROGRESS || ::poll(&p, 1, timeoutMs) <= 0
            || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(fd);
            return false;
        }
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_fd = fd;
    return true;
}

bool TcpLinkDevice::IsOpen()
{
    if (m_fd < 0)
        return false;
    pollfd p { m_fd, POLLRDHUP, 0 };
    if (::poll(&p, 1, 0) > 0) {
        // Bytes the peer sent before it closed are still read; then the link counts as closed.
        int waiting = 0;
        const bool closedWithNothingLeft
            = (p.revents & POLLRDHUP) && ::ioctl(m_fd, FIONREAD, &waiting) == 0 && waiting == 0;
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) || closedWithNothingLeft)
            Close();
    }
    return m_fd >= 0;
}

int TcpLinkDevice::Send(const uint8_t* data, int length, int timeoutMs)
{
    if (m_fd < 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(m_fd, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            Close();
            return sent > 0 ? sent : -1;
        }
        const int left = MillisecondsLeft(end);
        if (left <= 0)
            break;
        pollfd p { m_fd, POLLOUT, 0 };
        ::poll(&p, 1, left);
    }
    return sent;
}

int TcpLinkDevice::Receive(uint8_t* buffer, int capacity, int waitMs)
{
    if (m_fd < 0 || capacity < 1)
        return 0;
    pollfd p { m_fd, POLLIN, 0 };
    if (::poll(&p, 1, waitMs) <= 0)
        return 0;
    const ssize_t n = ::recv(m_fd, buffer, size_t(capacity), 0);
    if (n > 0)
        return int(n);
    if (n == 0 || (errno != EAGAIN && errno != EINTR))
        Close(); // the peer closed, or the connection failed
    return 0;
}

void TcpLinkDevice::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
