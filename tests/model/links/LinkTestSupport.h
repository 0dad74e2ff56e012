#pragma once

#include <fcntl.h>
#include <mutex>
#include <stdlib.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Byte pipes for the link tests and the messages that the runtime reports meanwhile.
namespace linktest {

inline void MakeNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

inline void MakeRaw(int fd)
{
    termios t {};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}

// Both ends of a socket pair, non-blocking.
inline std::pair<int, int> SocketPair()
{
    int fds[2] = { -1, -1 };
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    MakeNonBlocking(fds[0]);
    MakeNonBlocking(fds[1]);
    return { fds[0], fds[1] };
}

// Master and slave of a pseudo-terminal in raw mode, non-blocking; `path` gets the slave name.
inline std::pair<int, int> PtyPair(std::string* path = nullptr)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    const std::string name = ptsname(master);
    const int slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    MakeRaw(master);
    MakeRaw(slave);
    MakeNonBlocking(master);
    MakeNonBlocking(slave);
    if (path)
        *path = name;
    return { master, slave };
}

struct Message
{
    std::string text;
    int level;
};

class MessageLog
{
public:
    static MessageLog& Instance()
    {
        static MessageLog log;
        return log;
    }
    static void Record(const char* text, int level, unsigned long, unsigned char)
    {
        std::lock_guard<std::mutex> lock(Instance().m_mutex);
        Instance().m_messages.push_back({ text, level });
    }
    std::vector<Message> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_messages, {});
    }
    int Count(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto& m : m_messages)
            n += m.text == text;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

} // namespace linktest
