#include "platform/UinputSink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace QorvPlatform {

static_assert(sizeof(input_event) == sizeof(InputEventRecord), "record layout of this ABI");
static_assert(sizeof(uinput_user_dev) == sizeof(InputDeviceSetup), "set-up layout of this ABI");

namespace {

unsigned long Request(InputSetupCall call)
{
    switch (call) {
    case InputSetupCall::SetEventBit:
        return UI_SET_EVBIT;
    case InputSetupCall::SetKeyBit:
        return UI_SET_KEYBIT;
    case InputSetupCall::SetRelativeBit:
        return UI_SET_RELBIT;
    case InputSetupCall::SetAbsoluteBit:
        return UI_SET_ABSBIT;
    case InputSetupCall::CreateDevice:
        return UI_DEV_CREATE;
    case InputSetupCall::DestroyDevice:
        return UI_DEV_DESTROY;
    }
    return 0;
}

bool TakesValue(InputSetupCall call)
{
    return call != InputSetupCall::CreateDevice && call != InputSetupCall::DestroyDevice;
}

} // namespace

UinputSink::UinputSink(std::string path)
    : m_path(std::move(path))
{
}

UinputSink::~UinputSink()
{
    Close();
}

bool UinputSink::Open()
{
    Close();
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        NoteError("open");
        return false;
    }
    return true;
}

int UinputSink::Setup(InputSetupCall call, int value)
{
    if (!IsOpen())
        return -1;
    const int result
        = TakesValue(call) ? ::ioctl(m_fd, Request(call), value) : ::ioctl(m_fd, Request(call));
    if (result < 0)
        NoteError("ioctl");
    return result;
}

bool UinputSink::WriteSetup(const InputDeviceSetup& setup)
{
    return WriteAll(&setup, sizeof setup);
}

bool UinputSink::WriteEvent(const InputEventRecord& record)
{
    return WriteAll(&record, sizeof record);
}

void UinputSink::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// The device takes a record whole or not at all.
bool UinputSink::WriteAll(const void* bytes, size_t size)
{
    if (!IsOpen())
        return false;
    ssize_t written = 0;
    do {
        written = ::write(m_fd, bytes, size);
    } while (written < 0 && errno == EINTR);
    if (written == ssize_t(size))
        return true;
    if (written < 0)
        NoteError("write");
    else
        m_lastError = m_path + ": short write";
    return false;
}

void UinputSink::NoteError(const char* what)
{
    m_lastError = m_path + ": " + what + ": " + std::strerror(errno);
}

} // namespace QorvPlatform
