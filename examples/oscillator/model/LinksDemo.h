#pragma once

// The example's "Links" tab: a child process and the BLE client.
// - At the start of each run the model starts the shipped script "links_ticker.sh" (found in the
//   project folder), reads what it prints and hands each line to the "Script" text window; the
//   script is deleted when the run stops.
// - Every 0.25 s of model time it sends a counter (uint32) to the BLE client, whose stand-in
//   helper answers with the counter and 8 status bytes (exchange number, temperature); the
//   answer goes into the "BLE" table: the counter as it came back and the temperature.
// Model thread only, with static buffers; the panel reads the text buffer by its hand-over flag
// (the first byte) and the table in place.

#include "model/runtime/SimCallbacks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace LinksDemo {

constexpr uint32_t kScriptTextId = 350; // text window, kScriptTextBytes Latin-1 bytes
constexpr uint32_t kBleTableId = 351; // table, float32 2 x 1
constexpr int kScriptTextBytes = 128;
constexpr const char* kScript = "links_ticker.sh";
constexpr double kBleSendSeconds = 0.25;

struct State
{
    void* script = nullptr;
    char toPanel[kScriptTextBytes] = {};
    char pending[4096] = {}; // script output not shown yet
    int pendingLength = 0;
    float table[2] = {}; // counter echoed, temperature
    uint32_t counter = 0;
    uint32_t lastExchange = 0;
    double nextSend = 0.0;
    unsigned char echo[4] = {};
    unsigned char status[8] = {};
};

inline State& Demo()
{
    static State state;
    return state;
}

inline void* Pointer(uint32_t id, int instance)
{
    if (instance != 0)
        return nullptr;
    if (id == kScriptTextId)
        return Demo().toPanel;
    if (id == kBleTableId)
        return Demo().table;
    return nullptr;
}

inline void Publish(float& variable, float value)
{
    __atomic_store(&variable, &value, __ATOMIC_RELAXED);
}

// One line of the script to the text window once the window has taken the previous one.
inline void ShowScriptLine(State& s)
{
    if (__atomic_load_n(&s.toPanel[0], __ATOMIC_ACQUIRE) != 0)
        return;
    char* end = static_cast<char*>(std::memchr(s.pending, '\n', size_t(s.pendingLength)));
    if (!end)
        return;
    const int lineLength = int(end - s.pending);
    const int shown = std::min(lineLength, kScriptTextBytes - 1);
    if (shown > 0) {
        std::memcpy(s.toPanel + 1, s.pending + 1, size_t(shown - 1));
        s.toPanel[shown] = 0;
        __atomic_store_n(&s.toPanel[0], s.pending[0], __ATOMIC_RELEASE);
    }
    s.pendingLength -= lineLength + 1;
    std::memmove(s.pending, end + 1, size_t(s.pendingLength));
}

inline void ServeScript(State& s)
{
    if (!s.script && Sim_ChildProcInit && Sim_ChildProcStart) {
        s.script = Sim_ChildProcInit(kScript, nullptr, ';', nullptr, nullptr, false);
        Sim_ChildProcStart(s.script, 3000, false);
    }
    if (!s.script || !Sim_ChildProcReadStdout)
        return;
    const int room = int(sizeof s.pending) - s.pendingLength;
    if (room > 0)
        s.pendingLength += Sim_ChildProcReadStdout(s.script, s.pending + s.pendingLength, room);
    if (s.pendingLength == int(sizeof s.pending))
        s.pendingLength = 0; // a line longer than the buffer: dropped
    ShowScriptLine(s);
}

// A counter out once per period (command 1, taken when the client is ready), polls otherwise:
// the answer is copied only on a poll.
inline void ServeBle(State& s, double time)
{
    if (!Sim_ProcessBle)
        return;
    unsigned char out[4] = {};
    int command = 0;
    if (time >= s.nextSend) {
        ++s.counter;
        std::memcpy(out, &s.counter, 4);
        command = 1;
        s.nextSend = time + kBleSendSeconds;
    }
    Sim_ProcessBle(out, 4, s.echo, 4, s.status, 8, command);
    uint32_t exchange = 0;
    std::memcpy(&exchange, s.status, 4);
    if (exchange == s.lastExchange)
        return;
    s.lastExchange = exchange;
    uint32_t echoed = 0;
    float temperature = 0.0f;
    std::memcpy(&echoed, s.echo, 4);
    std::memcpy(&temperature, s.status + 4, 4);
    Publish(s.table[0], float(echoed));
    Publish(s.table[1], temperature);
}

// Each model step.
inline void Step(double time)
{
    State& s = Demo();
    ServeScript(s);
    ServeBle(s, time);
}

// After a run: the script goes.
inline void Stop()
{
    State& s = Demo();
    if (s.script && Sim_ChildProcDelete)
        Sim_ChildProcDelete(s.script);
    s.script = nullptr;
    s.pendingLength = 0;
}

} // namespace LinksDemo
