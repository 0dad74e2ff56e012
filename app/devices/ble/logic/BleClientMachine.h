#pragma once

#include <QByteArray>
#include <atomic>
#include <cstdint>

class BleClientHost;

// The BLE client's exchange with its helper, one step per model call: start (and restart) the
// helper, set up the link, send the start, configuration, recovery and data messages, take the
// helper's replies, resend after a silent period and reset after the third. See
// docs/ble-helper.md for the messages and the state codes.
//
// Beyond that exchange it keeps the link usable: a reset forgets what was received; a new helper
// gets a new link (and with it a new cipher state); a helper that keeps failing is started again
// after a pause that doubles up to kMaxBackoffMs, and that is reported once until it works.
//
// Threads: Process runs on one thread (the model thread) and never waits; RequestReset may be
// called from any thread. Drives its host, which it does not own.
class BleClientMachine
{
public:
    static constexpr int64_t kReplyTimeoutMs = 5000;
    static constexpr int kRetries = 3;
    static constexpr int64_t kFirstBackoffMs = 1000;
    static constexpr int64_t kMaxBackoffMs = 30000;

    // `configuration` is the text of message 4 (Latin-1); a local server has its helper started
    // by the client.
    BleClientMachine(BleClientHost& host, QByteArray configuration, bool localServer);

    // Command 1 sends `in` (taken only when ready), 0 polls (a data reply is copied only then),
    // -1 and -2 reset; other values only poll.
    void Process(const unsigned char* in, int inLength, unsigned char* out1, int out1Length,
        unsigned char* out2, int out2Length, int command);
    void RequestReset() { m_resetRequest.store(true, std::memory_order_release); }

    int32_t State() const { return m_state; }
    bool Waiting() const { return m_waiting; }
    int RetriesLeft() const { return m_retriesLeft; }
    bool ResetRequested() const { return m_resetRequest.load(std::memory_order_acquire); }
    // Failed helper starts in a row (0 once the helper has answered).
    int HelperFailures() const { return m_helperFailures; }

private:
    bool TakeResetRequest(int command);
    void Reset();
    bool ServeHelper();
    void SendByState(const unsigned char* in, int inLength, int command);
    void SendShort(uint8_t type);
    void SendBytes(uint8_t type, const void* bytes, int64_t length);
    void AfterSend();
    void Receive(
        unsigned char* out1, int out1Length, unsigned char* out2, int out2Length, int command);
    void TakeReply(uint8_t type, const uint8_t* payload, int64_t length, unsigned char* out1,
        int out1Length, unsigned char* out2, int out2Length, int command);
    void ReportTexts(const uint8_t* payload, int64_t length);
    void CheckTimeout();
    void NoteHelperFailure();
    int64_t BackoffMs() const;

    BleClientHost& m_host;
    const QByteArray m_configuration;
    const bool m_localServer;
    std::atomic<bool> m_resetRequest { false };
    int32_t m_state = 0;
    int64_t m_lastSendMs = -1; // -1: no reply awaited
    bool m_waiting = false;
    int m_retriesLeft = kRetries;
    int m_helperFailures = 0;
    int64_t m_helperFailedAt = 0;
    bool m_failureReported = false;
};
