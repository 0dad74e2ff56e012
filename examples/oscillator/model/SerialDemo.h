#pragma once

#include "model/runtime/SimCallbacks.h"

#include <cstdint>
#include <cstring>

// The example's serial echo (the "Links" tab): every model step takes what arrived on the USB
// serial link (the project's serial block, link 0) and sends it straight back, counts the bytes
// and shows each received line in a terminal; a line typed into that terminal goes out over the
// link, ended by CR LF. The panel shows whether the link answers (1) or is closed (0). Which
// device the link opens is the setting QORV_SERIAL_DEVICES (docs/serial-link.md): a USB serial
// adapter, or one end of a pseudo-terminal pair.
//
// Threads: Step runs on the model thread; the panel reads the two outputs (one aligned store
// each) and the terminal buffers (first byte the hand-over flag) from the GUI thread.
namespace SerialDemo {

// Block ids 400 to 449 are the serial demo's.
constexpr uint32_t kSerialBlockId = 400; // the serial block of the panel configuration
constexpr uint32_t kLinkOpenId = 401; // output: 1 while the link answers, 0 while closed
constexpr uint32_t kEchoedId = 402; // output: bytes echoed this run
constexpr uint32_t kTerminalId = 403; // instance 0 the model's lines, 1 the panel's line
constexpr int kTerminalBytes = 64;
constexpr int kUsbLink = 0;
constexpr int kChunkBytes = 64; // the block's send and receive sizes give the link 64 bytes
constexpr int kPendingBytes = 1024;
constexpr int kLineBytes = kTerminalBytes - 8; // room beside the "rx: " prefix

struct State
{
    float linkOpen = 0.0f;
    float echoed = 0.0f;
    char toPanel[kTerminalBytes] = {};
    char fromPanel[kTerminalBytes] = {};
    char pending[kPendingBytes] = {}; // received, not yet shown (model thread only)
    int pendingLength = 0;
    uint64_t echoedCount = 0;
};

inline State& Demo()
{
    static State state;
    return state;
}

inline void Store(float& variable, float value)
{
    __atomic_store(&variable, &value, __ATOMIC_RELAXED);
}

// Hands a line to the panel once it has taken the previous one: text first, flag byte last.
inline bool ToPanel(const char* prefix, const char* text, int length)
{
    char* buffer = Demo().toPanel;
    if (__atomic_load_n(&buffer[0], __ATOMIC_ACQUIRE) != 0)
        return false;
    char line[kTerminalBytes] = {};
    const int prefixLength = int(std::strlen(prefix));
    const int room = kTerminalBytes - 1 - prefixLength;
    const int n = length < room ? length : room;
    std::memcpy(line, prefix, size_t(prefixLength));
    std::memcpy(line + prefixLength, text, size_t(n));
    const int total = prefixLength + n;
    if (total < 1)
        return true;
    std::memcpy(buffer + 1, line + 1, size_t(total - 1));
    buffer[total] = 0;
    __atomic_store_n(&buffer[0], line[0], __ATOMIC_RELEASE);
    return true;
}

// Received bytes wait in `pending` (what does not fit is dropped); each step hands the panel the
// next line, ended by CR or LF or cut at the terminal's width, once it has taken the previous one.
inline void Collect(const unsigned char* bytes, int n)
{
    State& s = Demo();
    const int room = kPendingBytes - s.pendingLength;
    const int kept = n < room ? n : room;
    std::memcpy(s.pending + s.pendingLength, bytes, size_t(kept));
    s.pendingLength += kept;
}

inline void ShowNextLine()
{
    State& s = Demo();
    int end = 0;
    while (end < s.pendingLength && end < kLineBytes && s.pending[end] != '\r'
        && s.pending[end] != '\n')
        ++end;
    const bool complete = end < s.pendingLength || end == kLineBytes;
    if (!complete || (end > 0 && !ToPanel("rx: ", s.pending, end)))
        return;
    const int used = end < s.pendingLength && end < kLineBytes ? end + 1 : end; // and its end
    std::memmove(s.pending, s.pending + used, size_t(s.pendingLength - used));
    s.pendingLength -= used;
}

// The panel's typed line goes out over the link.
inline void SendPanelLine()
{
    State& s = Demo();
    char* line = s.fromPanel;
    if (__atomic_load_n(&line[0], __ATOMIC_ACQUIRE) == 0)
        return;
    unsigned char out[kTerminalBytes + 2] = {};
    int n = 0;
    while (n < kTerminalBytes - 1 && line[n] != 0) {
        out[n] = static_cast<unsigned char>(line[n]);
        ++n;
    }
    out[n++] = '\r';
    out[n++] = '\n';
    if (Sim_ProcessSerial(out, n, true, kUsbLink) < 1)
        ToPanel("", "not sent: the serial link is closed", 35);
    __atomic_store_n(&line[0], char(0), __ATOMIC_RELEASE);
}

inline void Reset()
{
    State& s = Demo();
    Store(s.linkOpen, 0.0f);
    Store(s.echoed, 0.0f);
    s.pendingLength = 0;
    s.echoedCount = 0;
}

// One model step: echo what came, then the panel's line.
inline void Step()
{
    if (!Sim_ProcessSerial)
        return;
    State& s = Demo();
    unsigned char bytes[kChunkBytes];
    const int n = Sim_ProcessSerial(bytes, kChunkBytes, false, kUsbLink);
    Store(s.linkOpen, n >= 0 ? 1.0f : 0.0f);
    if (n > 0) {
        const int sent = Sim_ProcessSerial(bytes, n, true, kUsbLink);
        if (sent > 0)
            s.echoedCount += uint64_t(sent);
        Store(s.echoed, float(s.echoedCount));
        Collect(bytes, n);
    }
    ShowNextLine();
    SendPanelLine();
}

inline void* DataPointer(unsigned id, int instance)
{
    State& s = Demo();
    if (id == kTerminalId && (instance == 0 || instance == 1))
        return instance == 0 ? s.toPanel : s.fromPanel;
    if (instance != 0)
        return nullptr;
    if (id == kLinkOpenId)
        return &s.linkOpen;
    if (id == kEchoedId)
        return &s.echoed;
    return nullptr;
}

} // namespace SerialDemo
