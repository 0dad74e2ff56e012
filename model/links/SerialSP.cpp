#include "model/links/SerialSP.h"

#include "model/links/SimSerialCommApi.h"
#include "model/runtime/SimCallbacks.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kOpenQueries = 7;
// The serial layer retries a device it cannot find for about ten seconds; begin() waits this
// long for the opening and then lets it finish on its own.
constexpr auto kOpenWait = std::chrono::milliseconds(2000);

void Display(int level, const char* format, const char* portName)
{
    SimDisplayMsgFunc display = Sim_DisplayMsg;
    if (!display)
        return;
    char text[100]; // at most 99 characters and the terminator
    std::snprintf(text, sizeof text, format, portName);
    display(text, level, 0, 0);
}

// What the opening reports once its checks are done; a failure that begin() reported when it
// stopped waiting is not reported again.
void ReportOpening(bool open, bool reported, const std::string& portName)
{
    if (open)
        Display(1, "SerialSP: Serial port %s opened.", portName.c_str());
    else if (!reported)
        Display(2, "SerialSP: Cannot access serial port %s", portName.c_str());
}

} // namespace

struct SerialSP::Opening
{
    std::mutex mutex;
    std::condition_variable finished;
    void* handle = nullptr;
    bool done = false;
    bool abandoned = false;
    // begin() stopped waiting and reported the port as not accessible; a later success is
    // still reported and taken.
    bool overdue = false;
};

SerialSP::SerialSP(const char* defaultPortName)
    : m_defaultPortName(defaultPortName)
{
}

SerialSP::~SerialSP()
{
    end();
}

bool SerialSP::Bound() const
{
    return SimSerialComm_Init && SimSerialComm_IsPortOpen && SimSerialComm_BytesAvailable
        && SimSerialComm_PeekByte && SimSerialComm_Send && SimSerialComm_Receive
        && SimSerialComm_Clear;
}

void SerialSP::Refresh()
{
    if (m_port || !m_opening)
        return;
    const std::shared_ptr<Opening> opening = m_opening; // outlives the lock below
    std::lock_guard<std::mutex> lock(opening->mutex);
    if (!opening->done)
        return;
    m_port = opening->handle;
    opening->handle = nullptr;
    m_opening.reset();
}

bool SerialSP::isOpen()
{
    Refresh();
    return m_port != nullptr;
}

void SerialSP::end()
{
    Refresh();
    if (m_opening) {
        // Still opening: the helper thread closes the port itself when it is done.
        std::lock_guard<std::mutex> lock(m_opening->mutex);
        m_opening->abandoned = true;
    }
    m_opening.reset();
    m_held = -1;
    if (!m_port)
        return;
    Display(1, "%s", "SerialSP: Current serial port closed.");
    SimSerialComm_Clear(m_port);
    m_port = nullptr;
}

void SerialSP::begin(int baud, int configuration, const char* portName)
{
    end();
    const char* name = portName ? portName : m_defaultPortName;
    m_writeCount = 0;
    if (!name || !Bound()) {
        Display(2, "SerialSP: Cannot access serial port %s", name ? name : "(none)");
        return;
    }
    // Not make_shared: its type tag is a unique symbol that would keep the library loaded.
    std::shared_ptr<Opening> opening(new Opening);
    m_opening = opening;
    const uint8_t lineConfiguration = static_cast<uint8_t>(configuration - 1);
    std::thread([opening, portName = std::string(name), baud, lineConfiguration] {
        void* handle = SimSerialComm_Init(
            portName.c_str(), baud, lineConfiguration, 8, 1, 0, kReceiveBufferSize);
        bool open = false;
        for (int i = 0; i < kOpenQueries && handle && !open; ++i)
            open = SimSerialComm_IsPortOpen(handle) == 1;
        // Reported before begin() wakes, so the message comes before anything model code does.
        std::lock_guard<std::mutex> lock(opening->mutex);
        if (opening->abandoned) {
            if (handle)
                SimSerialComm_Clear(handle);
        } else {
            ReportOpening(open, opening->overdue, portName);
            opening->handle = handle; // kept even when the port did not open
        }
        opening->done = true;
        opening->finished.notify_all();
    }).detach();
    // Model code writes right after begin(): the port is there, or known missing, before it
    // returns, unless the serial layer is still retrying once the wait is over.
    bool overdue = false;
    {
        std::unique_lock<std::mutex> lock(opening->mutex);
        if (!opening->finished.wait_for(lock, kOpenWait, [&] { return opening->done; }))
            overdue = opening->overdue = true;
    }
    if (overdue)
        Display(2, "SerialSP: Cannot access serial port %s", name);
    Refresh();
}

int SerialSP::available()
{
    Refresh();
    if (!m_port)
        return -1;
    const int n = SimSerialComm_BytesAvailable(m_port);
    if (m_held >= 0)
        return n + 1;
    if (n <= 0) {
        // One further poll; a byte it brings is kept for the next read or peek, and the count
        // from before it is the answer.
        uint8_t byte = 0;
        if (SimSerialComm_Receive(m_port, &byte, 1, 0, 0) > 0)
            m_held = byte;
    }
    return n;
}

int SerialSP::peek(int position)
{
    Refresh();
    if (!m_port)
        return -1;
    if (m_held >= 0)
        return position == 0 ? m_held : SimSerialComm_PeekByte(m_port, position - 1);
    return SimSerialComm_PeekByte(m_port, position);
}

int SerialSP::read()
{
    Refresh();
    if (!m_port)
        return -1;
    if (m_held >= 0) {
        const int byte = m_held;
        m_held = -1;
        return byte;
    }
    uint8_t byte = 0;
    if (SimSerialComm_Receive(m_port, &byte, 1, 0, 0) <= 0)
        return -1;
    return byte;
}

int SerialSP::readBytes(uint8_t* destination, int n)
{
    Refresh();
    if (!m_port)
        return -1;
    if (!destination || n < 1)
        return 0;
    int taken = 0;
    if (m_held >= 0) {
        destination[taken++] = static_cast<uint8_t>(m_held);
        m_held = -1;
        if (n == 1)
            return 1;
    }
    const int r = SimSerialComm_Receive(m_port, destination + taken, n - taken, 0, 0);
    return r > 0 ? taken + r : (taken > 0 ? taken : r);
}

void SerialSP::Append(uint8_t byte)
{
    m_writeBuffer[m_writeCount++] = byte;
    if (m_writeCount == kWriteBufferSize)
        SendBuffered();
}

int SerialSP::SendBuffered()
{
    int sent = 0;
    while (sent < m_writeCount) {
        const int r = SimSerialComm_Send(m_port, m_writeBuffer + sent, m_writeCount - sent);
        if (r < 1)
            break;
        sent += r;
    }
    m_writeCount = 0;
    return sent;
}

int SerialSP::write(const uint8_t* data, int n)
{
    Refresh();
    if (!m_port)
        return -1;
    if (n <= 0 || !data)
        return 0;
    // Counts what really went: bytes of a full buffer that the port refused are not reported
    // as written; bytes still buffered are, as they go out with the next send or flush.
    int lost = 0;
    for (int i = 0; i < n; ++i) {
        m_writeBuffer[m_writeCount++] = data[i];
        if (m_writeCount == kWriteBufferSize)
            lost += kWriteBufferSize - SendBuffered();
    }
    return n - lost > 0 ? n - lost : 0;
}

int SerialSP::write(uint8_t byte)
{
    Refresh();
    if (!m_port)
        return -1;
    Append(byte);
    return 1;
}

void SerialSP::flush()
{
    Refresh();
    if (m_port && m_writeCount > 0)
        SendBuffered();
}
