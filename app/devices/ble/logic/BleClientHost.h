#pragma once

#include <QString>
#include <cstdint>

// What the BLE client's state machine drives: the clock, the message path, the helper program
// and the framed link to it. SimBleClient implements it over a SimChildProcess and a link on a
// worker thread; tests and the fuzz target use their own. Qt Core only.
//
// Threads: every call comes from the machine's one caller (the model thread) and never waits.
class BleClientHost
{
public:
    virtual ~BleClientHost() = default;

    virtual int64_t NowMs() = 0;
    virtual void Report(int level, const QString& text) = 0;

    // The helper program (only for a server on the local host).
    virtual bool HelperExists() = 0;
    // Makes the helper and starts it; `reportMissing` false keeps a missing program quiet (it
    // was reported already).
    virtual void StartHelper(bool reportMissing) = 0;
    // The child process state code: -2 unusable, -1 detached, 0 starting, 1 running, 2 finished.
    virtual int HelperState() = 0;
    // Ends the helper; it may take a moment to be gone (HelperEnding meanwhile).
    virtual void DeleteHelper() = 0;
    // A deleted helper that has not ended yet: a new one would find its port still taken.
    virtual bool HelperEnding() = 0;

    // The link to the helper. Creating it and sending happen later, off the caller's thread.
    virtual bool LinkExists() = 0;
    virtual void CreateLink() = 0;
    // Drops the link: the next one starts with a new connection and a new cipher state.
    virtual void DropLink() = 0;
    // Forgets whatever was received or is on its way in, and a send not yet made.
    virtual void FlushLink() = 0;
    // Room for a payload of `length` bytes (kept between calls; grows when needed), or null.
    virtual uint8_t* SendBuffer(int64_t length) = 0;
    // Sends the first `length` bytes of the send buffer as one message.
    virtual void Send(uint8_t type, int64_t length) = 0;
    // Sends the last message again, after dropping anything partly received.
    virtual void Resend() = 0;
    // One receive step: the payload length of a whole message that arrived (type and payload
    // set; the payload stays valid until the next call), or 0.
    virtual int64_t Receive(uint8_t& type, const uint8_t*& payload) = 0;
};
