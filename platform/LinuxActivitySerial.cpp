#include "platform/LinuxActivitySerial.h"

#include "platform/LinuxSerialDevice.h"
#include "platform/TcpLinkDevice.h"
#include "platform/TtyLinkDevice.h"

#include <cstdlib>
#include <mutex>

namespace {

// A Bluetooth tty has no line speed of its own; raw at this baud.
constexpr int kBluetoothTtyBaud = 115200;
constexpr char kTcpPrefix[] = "tcp:";

std::mutex& TargetGuard()
{
    static std::mutex guard;
    return guard;
}

std::string& TargetOverride()
{
    static std::string target;
    return target;
}

// The port of "tcp:<port>", 0 when the text is not one (1 to 65535, decimal digits only).
uint16_t TcpPort(const std::string& target)
{
    const std::string prefix = kTcpPrefix;
    if (target.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string digits = target.substr(prefix.size());
    if (digits.empty() || digits.size() > 5
        || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long port = std::strtol(digits.c_str(), nullptr, 10);
    return port >= 1 && port <= 65535 ? uint16_t(port) : 0;
}

} // namespace

int LinuxActivitySerial::UsbGetDeviceCount()
{
    return LinuxSerialDevice().DeviceCount();
}

int LinuxActivitySerial::UsbGetDeviceId(int index, bool product)
{
    return LinuxSerialDevice().DeviceId(index, !product);
}

std::unique_ptr<SerialLinkDevice> LinuxActivitySerial::UsbOpenDevice(
    int vendorId, int productId, int baud, int mode, int control)
{
    auto device = std::make_unique<TtyLinkDevice>();
    if (!device->OpenUsb(vendorId, productId, baud, mode, control))
        return nullptr;
    return device;
}

std::unique_ptr<SerialLinkDevice> LinuxActivitySerial::BtConnectDevice(
    const std::string&, const std::string&)
{
    const std::string target = BluetoothTarget();
    if (target.empty())
        return nullptr;
    if (target.compare(0, sizeof kTcpPrefix - 1, kTcpPrefix) == 0) {
        const uint16_t port = TcpPort(target);
        auto device = std::make_unique<TcpLinkDevice>();
        if (port == 0 || !device->Connect(port, kConnectTimeoutMs))
            return nullptr;
        return device;
    }
    auto device = std::make_unique<TtyLinkDevice>();
    if (!device->OpenPath(target, kBluetoothTtyBaud))
        return nullptr;
    return device;
}

std::string LinuxActivitySerial::BluetoothTarget()
{
    {
        std::lock_guard<std::mutex> lock(TargetGuard());
        if (!TargetOverride().empty())
            return TargetOverride();
    }
    const char* env = std::getenv("QORV_BLUETOOTH_SERIAL");
    return env ? env : "";
}

void LinuxActivitySerial::SetBluetoothTarget(const std::string& target)
{
    std::lock_guard<std::mutex> lock(TargetGuard());
    TargetOverride() = target;
}
