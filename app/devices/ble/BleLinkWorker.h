#pragma once

#include "app/core/handover/WorkerThread.h"
#include "app/devices/ble/logic/BleLinkMailbox.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QorvNet;

// The link settings of the BLE client, copied for the worker when it starts.
struct BleLinkSettings
{
    bool tcp = true;
    QString serverAddress;
    int serverPort = 0;
    int cipherType = 0;
    QString keyText;
};

// The BLE client's link to its helper, on a thread of its own: it alone makes, uses and drops the
// framed link (set-up waits up to 2000 ms, a send up to 1000 ms per chunk echo), and does what the
// state machine asks through the mailbox. Between requests it polls the link for a reply while
// the mailbox has room for one. The link refuses announced payloads beyond the longest reply and
// is flushed at once when it has stopped on a bad frame, so the next exchange finds it clear.
//
// It also lets go of retired objects (an old helper process) on its thread, so that the model's
// call never waits for them.
//
// Threads: constructed and destroyed on the GUI thread (the destructor quits and joins); the
// mailbox and Retire are used from the model thread.
class BleLinkWorker
{
public:
    explicit BleLinkWorker(BleLinkSettings settings);
    ~BleLinkWorker();

    BleLinkWorker(const BleLinkWorker&) = delete;
    BleLinkWorker& operator=(const BleLinkWorker&) = delete;

    BleLinkMailbox& Mailbox() { return m_mailbox; }
    // Hands over an object to be released on the worker (as a shared owner).
    void Retire(std::shared_ptr<void> object);
    // Whether retired objects are still to be released (or being released).
    bool RetiredPending() const { return m_retiredPending.load(std::memory_order_acquire) > 0; }

    // Links made so far (for tests: a restarted helper gets a new one).
    int LinksMade() const;

private:
    void Run();
    void Serve(const BleLinkMailbox::Work& work);
    void MakeLink();
    void Send();
    void Poll(uint64_t epoch);
    void ReleaseRetired();

    const BleLinkSettings m_settings;
    BleLinkMailbox m_mailbox;
    std::unique_ptr<QorvNet> m_link; // worker thread only
    std::vector<uint8_t> m_sendBytes; // worker thread only: the last message, for resends
    uint8_t m_lastType = 0;
    int64_t m_lastLength = 0;
    mutable std::mutex m_retiredMutex;
    std::vector<std::shared_ptr<void>> m_retired;
    std::atomic<int> m_retiredPending { 0 };
    int m_linksMade = 0; // guarded by m_retiredMutex
    bool m_refusalReported = false; // worker thread only
    WorkerThread m_thread;
};
