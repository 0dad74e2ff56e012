#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

// Where a network transport binds and whom it talks to. Address texts are Latin-1 and may be
// null (that address is then left as it was); the texts are read only during Setup.
struct TransportEndpoint
{
    const char* localAddress = nullptr;
    uint16_t localPort = 0;
    const char* remoteAddress = nullptr;
    uint16_t remotePort = 0;
    // How long a stream transport waits inside Open while it sets up a connection.
    int timeoutMs = 0;
    // The serving side: a stream transport accepts one client, a datagram transport answers
    // whoever sent last; the other side talks to its remote only.
    bool serving = false;
};

// A polled byte transport: TCP, UDP, USB serial, RS-485 or the in-process emulated board. The
// framed link and the board master each hold one and never branch on its kind.
//
// Threads: one thread at a time uses a transport (the thread that polls it); nothing is
// locked. No call waits longer than the time-out its transport was set up with.
class Transport
{
public:
    virtual ~Transport() = default;

    // Network transports take their addresses here, once, before the first Open; transports
    // set up by their own factory ignore it.
    virtual void Setup(const TransportEndpoint& endpoint) { (void)endpoint; }

    // Polls the connection, setting it up on first use: 1 open, 0 pending, -1 not open. A
    // transport that binds on demand answers 0 from the poll that binds.
    virtual int Open() = 0;
    // Bytes ready to read (for a datagram transport the size of the next datagram), -1 when not
    // open.
    virtual int Available() = 0;
    // Reads without waiting: the bytes read, 0 when none are ready, -1 when not open or on a
    // read error. A datagram transport hands out at most one datagram per call.
    virtual int Read(uint8_t* buffer, int capacity) = 0;
    // The bytes written (all of them or fewer), 0 or -1 when not open, -1 on a write error. A
    // datagram transport sends the bytes as one datagram.
    virtual int Write(const uint8_t* data, int length) = 0;
    virtual void Close() = 0;

    // A bus transport addresses the writes that follow to one station; others ignore it.
    virtual void SelectStation(int address) { (void)address; }

    // Datagram transports keep message boundaries (and may carry empty messages).
    virtual bool IsDatagram() const { return false; }
    // True while a message is waiting, an empty datagram included.
    virtual bool HasPending() { return Available() > 0; }

    // Blocks until a Read may find bytes (or the connection changed), at most `timeoutMs`
    // (0: no wait); true when a Read is worth trying, false when the time ran out with nothing
    // to read. A transport that cannot wait on its device answers after a pause of 50 us.
    virtual bool WaitReadable(int timeoutMs)
    {
        if (HasPending())
            return true;
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        return true;
    }
};
