#pragma once

#include "io/board/BoardFrame.h"
#include "tests/io/transport/SerialTestSupport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace BoardTest {

// A simple device on the far end of a pseudo-terminal pair whose slave is the process's only
// serial port ("COM0"), played by a thread: it takes board frames (on a bus each behind the
// prefix 0xAA, address) and answers with whatever the handler returns (nothing when empty).
class PtyBusDevice
{
public:
    using Bytes = std::vector<uint8_t>;
    struct Frame
    {
        int address = -1; // -1 without a bus prefix
        uint8_t code = 0;
        Bytes payload;
    };
    using Handler = std::function<Bytes(const Frame&)>;

    PtyBusDevice(bool bus, Handler handler)
        : m_bus(bus)
        , m_handler(std::move(handler))
    {
        if (!SerialTest::OpenPortPty(&m_far, &m_slave)) {
            m_far = m_slave = -1;
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }

    ~PtyBusDevice()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        SimSerialComm::CloseJavaDevice();
        LinuxSerialDevice::SetDevicePatterns("");
        ::close(m_slave);
        ::close(m_far);
    }

    bool IsOpen() const { return m_far >= 0; }

    std::vector<Frame> Frames() const
    {
        std::lock_guard<std::mutex> lock(m_guard);
        return m_frames;
    }

    // A reply frame (code 0x75) around the payload, padded as the protocol asks.
    static Bytes Reply(const Bytes& payload, uint8_t code = BoardFrame::kReply)
    {
        Bytes frame(BoardFrame::kHeaderSize + payload.size() + 1, 0);
        std::copy(payload.begin(), payload.end(), frame.begin() + BoardFrame::kHeaderSize);
        frame.resize(size_t(BoardFrame::Seal(frame.data(), code, int(payload.size()))));
        return frame;
    }

private:
    void Serve()
    {
        Bytes pending;
        while (!m_stop) {
            pollfd p { m_far, POLLIN, 0 };
            if (::poll(&p, 1, 2) <= 0)
                continue;
            uint8_t chunk[512];
            const ssize_t n = ::read(m_far, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            pending.insert(pending.end(), chunk, chunk + n);
            while (TakeFrame(pending)) { }
        }
    }

    // Takes one whole frame from the front of the stream (bytes that cannot start one are
    // dropped); false when more bytes are needed.
    bool TakeFrame(Bytes& pending)
    {
        const size_t head = m_bus ? 2 : 0;
        while (!pending.empty() && m_bus && pending[0] != 0xAA)
            pending.erase(pending.begin());
        if (pending.size() < head + BoardFrame::kHeaderSize)
            return false;
        const uint8_t code = pending[head];
        const size_t n = size_t(pending[head + 1] | (pending[head + 2] << 8));
        const size_t total = head + BoardFrame::kHeaderSize + n + ((code & 0x80) ? 1 : 0);
        if (pending.size() < total)
            return false;
        Frame frame;
        frame.address = m_bus ? pending[1] : -1;
        frame.code = uint8_t(code & 0x7F);
        frame.payload.assign(pending.begin() + long(head + BoardFrame::kHeaderSize),
            pending.begin() + long(head + BoardFrame::kHeaderSize + n));
        pending.erase(pending.begin(), pending.begin() + long(total));
        {
            std::lock_guard<std::mutex> lock(m_guard);
            m_frames.push_back(frame);
        }
        const Bytes reply = m_handler(frame);
        if (!reply.empty() && ::write(m_far, reply.data(), reply.size()) < 0)
            return false;
        return true;
    }

    bool m_bus;
    Handler m_handler;
    int m_far = -1;
    int m_slave = -1;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_guard;
    std::vector<Frame> m_frames;
    std::thread m_thread;
};

} // namespace BoardTest
