/*
 * Reads and writes one process-wide serial device through port objects that each buffer what they
 * receive. Initialize finds the device by port name and opens it, or joins it when the name
 * matches; the opened flag and name are shared by all ports under a mutex. The Receive variants
 * are loops built from the same steps: poll the device, look for a complete message, check the
 * time-out and check that the device is still open. Bytes collect at the end of m_buffer and leave
 * from its front, so index 0 is the oldest byte.
 */
#include "io/transport/SimSerialComm.h"

#include "io/exports/ExportGuard.h"
#include "platform/SerialDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The one device of the process, and the port name it was opened for.
std::atomic<bool> g_deviceOpened { false };
// Held through the whole open, retries and pauses included, so a second Initialize waits and then
// sees the result.
std::mutex g_openGuard;
std::string g_openedName;
std::atomic<int> g_retryDelayMs { 1000 };

// A steady clock keeps time-outs right when the system time is changed.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SerialDevice& Device()
{
    return SerialDevice::Instance();
}

} // namespace

// A capacity of 0 still allocates one byte, but m_capacity stays 0 and RecvProcess then reads
// nothing.
SimSerialComm::SimSerialComm(int capacity)
    : m_buffer(size_t(std::max(capacity, 1)))
    , m_capacity(std::max(capacity, 0))
{
}

SimSerialComm::~SimSerialComm() = default;

void SimSerialComm::SetOpenRetryDelayMs(int ms)
{
    g_retryDelayMs.store(std::max(ms, 0));
}

void SimSerialComm::Initialize(const char* portName, int baud, int lineConfiguration, int dataBits,
    int stopBits, int controlCode)
{
    (void)dataBits;
    (void)stopBits;
    // Compared before the clamp below: a code of -1 opens the device with 0, yet leaves this flag
    // false.
    m_dtrOnEmptyRead = controlCode == 0;
    m_count = 0;
    m_boundToDevice = false;
    int productId = 0;
    int vendorId = 0;
    GetPidVid(portName, &productId, &vendorId);
    const std::string name = portName ? portName : "";
    std::lock_guard<std::mutex> lock(g_openGuard);
    if (g_deviceOpened.load()) {
        // The process drives one device: a port of the same name shares it, any other name
        // stays unopened rather than reading another port's bytes.
        m_boundToDevice = name == g_openedName;
        return;
    }
    bool failedOnce = false;
    // At the default 1000 ms, ten failed attempts pause the caller for 10 s in all; a success
    // after a failure adds a pause of 5 s.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (productId != 0 && vendorId != 0) {
            Device().SelectDevice(productId, vendorId);
            if (Device().Open(baud, lineConfiguration, std::max(controlCode, 0)) > 0) {
                g_deviceOpened.store(true);
                g_openedName = name;
                m_boundToDevice = true;
                if (failedOnce)
                    Sleep(5 * g_retryDelayMs.load());
                return;
            }
        }
        failedOnce = true;
        Sleep(g_retryDelayMs.load());
    }
}

bool SimSerialComm::DeviceOpen()
{
    return m_boundToDevice && Device().IsOpen();
}

// Also discards buffered bytes when the device is closed, so this query can change state.
int SimSerialComm::IsPortOpen()
{
    if (DeviceOpen())
        return 1;
    m_count = 0;
    return -1;
}

int SimSerialComm::IsLastError()
{
    if (DeviceOpen())
        return 0;
    m_count = 0;
    return 1;
}

int SimSerialComm::BytesAvailable()
{
    RecvProcess();
    return m_count;
}

// Looks only at bytes already buffered; BytesAvailable polls for new ones. A 0 may be a real byte
// or a position out of range.
int SimSerialComm::Peek(int position) const
{
    if (position < 0 || position >= m_count)
        return 0;
    return m_buffer[size_t(position)];
}

int SimSerialComm::Peek(uint8_t* destination, int n) const
{
    if (!destination || n < 1 || m_count < 1)
        return 0;
    const int taken = std::min(n, m_count);
    std::memcpy(destination, m_buffer.data(), size_t(taken));
    return taken;
}

int SimSerialComm::Send(const uint8_t* data, int n)
{
    if (n < 1)
        return n;
    if (!data || !m_boundToDevice)
        return -1;
    return Device().Send(data, n, 500);
}

void SimSerialComm::RecvProcess()
{
    if (!m_boundToDevice || m_capacity < 1)
        return;
    // A full buffer is dropped whole, which leaves room for at least one byte in the read below.
    if (m_count >= m_capacity)
        m_count = 0;
    const int got = Device().Receive(m_buffer.data() + m_count, m_capacity - m_count, 1);
    if (got > 0)
        m_count += std::min(got, m_capacity - m_count);
    else if (m_dtrOnEmptyRead)
        Device().SetDtr(true);
}

// Copies from the front and closes the gap: with 10 bytes buffered and a capacity of 4, the last 6
// move to index 0. The ranges can overlap, hence memmove.
int SimSerialComm::TakeOut(uint8_t* destination, int capacity)
{
    if (!destination || capacity < 1 || m_count < 1)
        return 0;
    const int taken = std::min(capacity, m_count);
    std::memcpy(destination, m_buffer.data(), size_t(taken));
    std::memmove(m_buffer.data(), m_buffer.data() + taken, size_t(m_count - taken));
    m_count -= taken;
    return taken;
}

int SimSerialComm::RecvData(uint8_t* destination, int capacity)
{
    return TakeOut(destination, capacity);
}

// A closed device drops what was buffered.
bool SimSerialComm::DropIfClosed()
{
    if (DeviceOpen())
        return false;
    m_count = 0;
    return true;
}

// One receive poll; a poll that brought bytes restarts the time-out.
void SimSerialComm::PollSince(int64_t& sinceMs)
{
    const int before = m_count;
    RecvProcess();
    if (m_count != before)
        sinceMs = NowMs();
}

// The limit itself is still in time: with 100 ms, expiry needs 101 elapsed.
bool SimSerialComm::Expired(int64_t sinceMs, int timeoutMs) const
{
    if (timeoutMs < 0)
        return false;
    if (timeoutMs == 0)
        return true;
    return NowMs() - sinceMs > timeoutMs;
}

int SimSerialComm::Receive(uint8_t* destination, int capacity, int minimum, int timeoutMs)
{
    if (DropIfClosed())
        return -1;
    int64_t since = NowMs();
    for (;;) {
        PollSince(since);
        // A minimum below 1 means one byte. This test comes before the time-out, so bytes from the
        // last poll are still returned.
        const bool done = minimum >= 1 ? m_count >= minimum : m_count >= 1;
        if (done)
            return TakeOut(destination, capacity);
        if (Expired(since, timeoutMs)) {
            m_count = 0;
            return 0;
        }
        if (DropIfClosed())
            return -1;
    }
}

// Board frames: code (bit 7 the pad flag), uint16 payload length, checksum, payload, pad.
// Bytes ahead of a valid code are skipped (they can only be the tail of a broken frame), and
// bytes that follow the frame stay buffered for the next read.
int SimSerialComm::ReceiveGpio(uint8_t* destination, int capacity, int timeoutMs)
{
    if (DropIfClosed())
        return -1;
    int64_t since = NowMs();
    int expected = -1;
    for (;;) {
        PollSince(since);
        if (Expired(since, timeoutMs)) {
            // Silence ends in 0, while leftover bytes are dropped and end in -1.
            const bool empty = m_count == 0;
            m_count = 0;
            return empty ? 0 : -1;
        }
        if (DropIfClosed())
            return -1;
        while (expected < 0 && m_count >= 1) {
            const int code = m_buffer[0] & 0x7F;
            // Dropping one byte at a time finds the next code; 0xF4 passes as 0x74 with the pad
            // flag set.
            if (code != 0x74 && code != 0x75 && code != 0x76) {
                std::memmove(m_buffer.data(), m_buffer.data() + 1, size_t(m_count - 1));
                --m_count;
                continue;
            }
            // The length is in bytes 1 and 2, so wait for the whole 4-byte header; expected stays
            // -1 and the outer loop polls again.
            if (m_count < 4)
                break;
            const int pad = (m_buffer[0] & 0x80) ? 1 : 0;
            // Low byte first: 0x0C, 0x01 give 268, and with header and pad the frame is 273 bytes.
            const int payload = m_buffer[1] | (m_buffer[2] << 8);
            expected = payload + 4 + pad;
            if (expected > capacity || expected > m_capacity) {
                // A frame longer than the caller's buffer: refuse it and start over after it.
                m_count = 0;
                return -1;
            }
        }
        if (expected > 0 && m_count >= expected) {
            std::memcpy(destination, m_buffer.data(), size_t(expected));
            std::memmove(m_buffer.data(), m_buffer.data() + expected, size_t(m_count - expected));
            m_count -= expected;
            // The flag must be read before it is cleared. With 3 payload bytes and a pad, 8 bytes
            // are copied and 7 reported, so the destination needs room for the pad.
            const int pad = (destination[0] & 0x80) ? 1 : 0;
            destination[0] &= 0x7F;
            return expected - pad;
        }
    }
}

// Waits for the length field, then for the bytes it announces; the field counts only what follows
// it.
int SimSerialComm::Receive(
    uint8_t* destination, int capacity, int lengthOffset, int lengthWidth, int timeoutMs)
{
    if (DropIfClosed())
        return -1;
    if (lengthOffset < 0 || lengthWidth < 1 || lengthWidth > 4)
        return -1;
    int64_t since = NowMs();
    int64_t total = -1;
    for (;;) {
        PollSince(since);
        if (total < 0 && m_count >= lengthOffset + lengthWidth && m_count <= capacity) {
            // 64-bit sum: a 4-byte field near its maximum cannot wrap the total.
            uint64_t field = 0;
            // Walks from the last byte down because the field is little-endian: at offset 2, width
            // 2, bytes 0x10 0x00 give 16 and a total of 20.
            for (int i = lengthWidth - 1; i >= 0; --i)
                field = (field << 8) | m_buffer[size_t(lengthOffset + i)];
            total = int64_t(lengthOffset) + lengthWidth + int64_t(field);
        }
        // TakeOut is given the capacity rather than the total, so bytes buffered behind the
        // message come out with it as far as they fit.
        if (total >= 0 && m_count >= total)
            return TakeOut(destination, capacity);
        if (Expired(since, timeoutMs)) {
            m_count = 0;
            return 0;
        }
        if (DropIfClosed())
            return -1;
    }
}

// Has an effect only for ports initialised with control code 0.
void SimSerialComm::SetDTR(bool on)
{
    if (m_dtrOnEmptyRead && m_boundToDevice)
        Device().SetDtr(on);
}

void SimSerialComm::GetPidVid(const char* portName, int* productId, int* vendorId)
{
    int product = 0;
    int vendor = 0;
    if (portName) {
        const int count = Device().DeviceCount();
        for (int i = 0; i < count; ++i) {
            const int p = Device().DeviceId(i, false);
            const int v = Device().DeviceId(i, true);
            // Entries without IDs are skipped but keep their index, so COM2 is still the third
            // entry. No match leaves both results 0.
            if (p != 0 && v != 0 && ("COM" + std::to_string(i)) == portName) {
                product = p;
                vendor = v;
                break;
            }
        }
    }
    if (productId)
        *productId = product;
    if (vendorId)
        *vendorId = vendor;
}

bool SimSerialComm::IsPortPresent(const char* portName)
{
    int product = 0;
    int vendor = 0;
    GetPidVid(portName, &product, &vendor);
    return product != 0 && vendor != 0;
}

bool SimSerialComm::OpenJavaDevice(int baud, int lineConfiguration, int dataBits, int stopBits,
    int controlCode, int productId, int vendorId)
{
    (void)dataBits;
    (void)stopBits;
    if (productId == 0 || vendorId == 0)
        return false;
    Device().SelectDevice(productId, vendorId);
    return Device().Open(baud, lineConfiguration, controlCode) > 0;
}

void SimSerialComm::CloseJavaDevice()
{
    std::lock_guard<std::mutex> lock(g_openGuard);
    // Clearing the flag and the name lets a later Initialize open the device again, also under
    // another name.
    if (g_deviceOpened.load()) {
        Device().Close();
        g_deviceOpened.store(false);
        g_openedName.clear();
    }
}

extern "C" {

void* SimSerialComm_Init(const char* portName, int baud, int lineConfiguration, int dataBits,
    int stopBits, int controlCode, int receiveBufferSize)
{
    return ExportGuard::Call<void*>(nullptr, [&]() -> void* {
        // The caller owns the port until SimSerialComm_Clear, whether or not it opened.
        auto* port = new SimSerialComm(receiveBufferSize);
        port->Initialize(portName, baud, lineConfiguration, dataBits, stopBits, controlCode);
        return port;
    });
}

int SimSerialComm_IsPortOpen(void* handle)
{
    return handle ? static_cast<SimSerialComm*>(handle)->IsPortOpen() : -1;
}

int SimSerialComm_BytesAvailable(void* handle)
{
    return ExportGuard::Call(
        0, [&] { return handle ? static_cast<SimSerialComm*>(handle)->BytesAvailable() : 0; });
}

int SimSerialComm_PeekByte(void* handle, int position)
{
    return handle ? static_cast<SimSerialComm*>(handle)->Peek(position) : 0;
}

int SimSerialComm_PeekBytes(void* handle, uint8_t* destination, int n)
{
    return handle ? static_cast<SimSerialComm*>(handle)->Peek(destination, n) : 0;
}

int SimSerialComm_Send(void* handle, const uint8_t* data, int n)
{
    // Nothing to send is answered before the handle is looked at, so even a null handle gives 0
    // for n = 0.
    if (n < 1)
        return n;
    return ExportGuard::Call(
        -1, [&] { return handle ? static_cast<SimSerialComm*>(handle)->Send(data, n) : -1; });
}

int SimSerialComm_Receive(
    void* handle, uint8_t* destination, int capacity, int minimum, int timeoutMs)
{
    return ExportGuard::Call(-1, [&] {
        return handle ? static_cast<SimSerialComm*>(handle)->Receive(
                   destination, capacity, minimum, timeoutMs)
                      : -1;
    });
}

void SimSerialComm_Clear(void* handle)
{
    // Frees the port object and its buffer only; CloseJavaDevice closes the device.
    delete static_cast<SimSerialComm*>(handle);
}
}
