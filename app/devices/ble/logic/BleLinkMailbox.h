#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// The hand-over between the BLE client's state machine (the model thread) and its link worker,
// which alone touches the link: the machine asks for a new link, a dropped link, a flush, a send
// or a resend; the worker hands back one whole reply at a time. Bytes move by swapping buffers,
// so once both sides' buffers have grown to the messages' size nothing is allocated.
//
// Every request that ends an exchange (new link, dropped link, flush) starts a new epoch: a
// reply the worker took before it saw that request carries the old epoch and is never handed
// out, so nothing of an exchange that was reset reaches the model.
//
// Threads: one requesting thread and one worker thread. One short lock guards everything; it is
// held only to copy flags or swap buffers.
class BleLinkMailbox
{
public:
    enum class LinkChange { None, Drop, New };

    // What the worker is to do, in this order: change the link, flush, send, resend.
    struct Work
    {
        LinkChange link = LinkChange::None;
        bool flush = false;
        bool send = false;
        uint8_t type = 0;
        int64_t length = 0; // the first `length` bytes of the swapped-in buffer
        bool resend = false;
        uint64_t epoch = 0;
    };

    explicit BleLinkMailbox(size_t reserve = 2048);

    // Requesting side.
    void RequestNewLink();
    void RequestDropLink();
    void RequestFlush();
    // Hands over the first `length` bytes of `bytes`; `bytes` gets the worker's spare buffer.
    void PostSend(uint8_t type, std::vector<uint8_t>& bytes, int64_t length);
    void PostResend();
    // A whole reply of the current epoch into `into` (swapped), its payload length; 0 for none.
    int64_t TakeReply(std::vector<uint8_t>& into, uint8_t& type);

    // Worker side. TakeWork answers whether there was anything to do; `sendBytes` gets the
    // bytes to send (and gives its old buffer back).
    bool TakeWork(Work& work, std::vector<uint8_t>& sendBytes);
    bool ReplyRoom() const;
    // Takes a reply in, tagged with the epoch of the work the worker last took.
    void PutReply(uint8_t type, const uint8_t* payload, int64_t length, uint64_t epoch);
    // Sleeps up to `wait` unless work or a quit is pending or comes.
    void WaitForWork(std::chrono::milliseconds wait);

    // Either side.
    // Makes a waiting worker look again (for work of its owner besides the mailbox's).
    void Wake();
    void Quit();
    bool QuitRequested() const;

private:
    void NewEpoch();
    bool WorkPending() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_quit = false;
    bool m_wake = false;
    uint64_t m_epoch = 0;
    Work m_work;
    std::vector<uint8_t> m_outbox;
    bool m_replyHeld = false;
    uint8_t m_replyType = 0;
    int64_t m_replyLength = 0;
    uint64_t m_replyEpoch = 0;
    std::vector<uint8_t> m_inbox;
};
