#include "platform/LinuxSerialDevice.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::mutex& PatternGuard()
{
    static std::mutex guard;
    return guard;
}

std::string& PatternOverride()
{
    static std::string patterns;
    return patterns;
}

// A hexadecimal id from a sysfs file, 0 when absent.
int ReadHexFile(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    if (!(in >> text))
        return 0;
    return int(std::strtol(text.c_str(), nullptr, 16));
}

// Walks up from the tty's device to the USB device that carries idProduct and idVendor.
void ReadUsbIds(const std::string& devicePath, int& productId, int& vendorId)
{
    const std::string name = devicePath.substr(devicePath.find_last_of('/') + 1);
    char resolved[4096];
    const std::string link = "/sys/class/tty/" + name + "/device";
    if (!::realpath(link.c_str(), resolved))
        return;
    std::string dir = resolved;
    for (int depth = 0; depth < 6 && dir.size() > 1; ++depth) {
        const int product = ReadHexFile(dir + "/idProduct");
        const int vendor = ReadHexFile(dir + "/idVendor");
        if (product != 0 && vendor != 0) {
            productId = product;
            vendorId = vendor;
            return;
        }
        dir = dir.substr(0, dir.find_last_of('/'));
    }
}

speed_t BaudConstant(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B115200;
    }
}

} // namespace

LinuxSerialDevice::~LinuxSerialDevice()
{
    Close();
}

std::string LinuxSerialDevice::DevicePatterns()
{
    {
        std::lock_guard<std::mutex> lock(PatternGuard());
        if (!PatternOverride().empty())
            return PatternOverride();
    }
    const char* env = std::getenv("QORV_SERIAL_DEVICES");
    if (env && *env)
        return env;
    return "/dev/ttyUSB*:/dev/ttyACM*";
}

void LinuxSerialDevice::SetDevicePatterns(const std::string& patterns)
{
    std::lock_guard<std::mutex> lock(PatternGuard());
    PatternOverride() = patterns;
}

std::vector<LinuxSerialDevice::Entry> LinuxSerialDevice::Scan() const
{
    std::vector<Entry> entries;
    std::stringstream patterns(DevicePatterns());
    std::string pattern;
    while (std::getline(patterns, pattern, ':')) {
        if (pattern.empty())
            continue;
        glob_t found {};
        if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) {
            for (size_t i = 0; i < found.gl_pathc; ++i)
                entries.push_back(Entry { found.gl_pathv[i], 0, 0 });
        }
        ::globfree(&found);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        ReadUsbIds(entries[i].path, entries[i].productId, entries[i].vendorId);
        if (entries[i].productId == 0 || entries[i].vendorId == 0) {
            entries[i].productId = int(i) + 1;
            entries[i].vendorId = 0xFFFF;
        }
    }
    return entries;
}

int LinuxSerialDevice::DeviceCount()
{
    return int(Scan().size());
}

int LinuxSerialDevice::DeviceId(int index, bool vendor)
{
    const std::vector<Entry> entries = Scan();
    if (index < 0 || index >= int(entries.size()))
        return 0;
    return vendor ? entries[size_t(index)].vendorId : entries[size_t(index)].productId;
}

void LinuxSerialDevice::SelectDevice(int productId, int vendorId)
{
    std::lock_guard<std::mutex> lock(m_guard);
    m_selectedPath.clear();
    for (const Entry& entry : Scan()) {
        if (entry.productId == productId && entry.vendorId == vendorId) {
            m_selectedPath = entry.path;
            return;
        }
    }
}

void LinuxSerialDevice::SelectPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_guard);
    m_selectedPath = path;
}

// Line configuration: 8N1 raw; a control code of 1 asks for RTS/CTS flow control.
int LinuxSerialDevice::Open(int baud, int lineConfiguration, int controlCode)
{
    (void)lineConfiguration;
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_selectedPath.empty())
        return -1;
    CloseLocked();
    const int fd = ::open(m_selectedPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio {};
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    if (controlCode == 1)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~tcflag_t(CRTSCTS);
    ::cfsetispeed(&tio, BaudConstant(baud));
    ::cfsetospeed(&tio, BaudConstant(baud));
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return -1;
    }
    m_fd = fd;
    return 1;
}

bool LinuxSerialDevice::IsOpen()
{
    std::lock_guard<std::mutex> lock(m_guard);
    return m_fd >= 0;
}

int LinuxSerialDevice::Send(const uint8_t* data, int length, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_fd < 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::write(m_fd, data + sent, size_t(length - sent));
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return sent > 0 ? sent : -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p { m_fd, POLLOUT, 0 };
        ::poll(&p, 1, int(left));
    }
    return sent;
}

int LinuxSerialDevice::Receive(uint8_t* buffer, int capacity, int waitMs)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_fd < 0 || capacity < 1)
        return 0;
    pollfd p { m_fd, POLLIN, 0 };
    if (::poll(&p, 1, waitMs) <= 0)
        return 0;
    if (p.revents & (POLLERR | POLLNVAL)) {
        CloseLocked();
        return 0;
    }
    const ssize_t n = ::read(m_fd, buffer, size_t(capacity));
    if (n > 0)
        return int(n);
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        // The far end went away (an unplugged adapter, a closed pseudo-terminal).
        if (p.revents & POLLHUP)
            CloseLocked();
    }
    return 0;
}

void LinuxSerialDevice::SetDtr(bool on)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_fd < 0)
        return;
    int bits = TIOCM_DTR;
    ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void LinuxSerialDevice::Close()
{
    std::lock_guard<std::mutex> lock(m_guard);
    CloseLocked();
}

void LinuxSerialDevice::CloseLocked()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace {
std::atomic<SerialDevice*> g_installed { nullptr };
}

SerialDevice& SerialDevice::Instance()
{
    static LinuxSerialDevice linuxDevice;
    SerialDevice* installed = g_installed.load();
    return installed ? *installed : linuxDevice;
}

void SerialDevice::Install(SerialDevice* device)
{
    g_installed.store(device);
}
