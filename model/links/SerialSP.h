#pragma once

#include "model/brivak_global.h"

#include <cstdint>
#include <memory>

// Byte-serial port for model code over the I/O runtime's serial exports, with a 256-byte write
// buffer: write() sends whenever the buffer fills, flush() sends the rest. Opening and closing
// are reported through the runtime's message function. One thread uses an object.
// begin() returns once the port is open, or known not to open, so model code may write right
// after it. A missing device keeps the serial layer retrying for about ten seconds: begin()
// waits for it at most 2 s, reports the port as not accessible and lets the opening finish on
// a helper thread; a port that opens later is reported and taken then, and until it is there
// the object behaves as closed. An end() during the opening abandons it without waiting.
class BRIVAK_EXPORT SerialSP
{
public:
    explicit SerialSP(const char* defaultPortName = nullptr);
    ~SerialSP();
    SerialSP(const SerialSP&) = delete;
    SerialSP& operator=(const SerialSP&) = delete;

    void begin(int baud, int configuration, const char* portName = nullptr);
    void end();
    int available();
    int peek(int position = 0);
    int read();
    int readBytes(uint8_t* destination, int n);
    int write(const uint8_t* data, int n);
    int write(uint8_t byte);
    void flush();
    bool isOpen();

    static constexpr int kWriteBufferSize = 256;
    static constexpr int kReceiveBufferSize = 4096;

private:
    struct Opening;
    // Takes over the handle of a finished opening.
    void Refresh();
    void Append(uint8_t byte);
    // Sends the buffered bytes; returns how many went.
    int SendBuffered();
    bool Bound() const;

    void* m_port = nullptr;
    std::shared_ptr<Opening> m_opening; // shared with the helper thread while it opens
    uint8_t m_writeBuffer[kWriteBufferSize] = {};
    int32_t m_writeCount = 0;
    int m_held = -1; // a byte that available() took out, kept for the next read; -1 for none
    const char* m_defaultPortName = nullptr; // borrowed from the constructor's caller
};
