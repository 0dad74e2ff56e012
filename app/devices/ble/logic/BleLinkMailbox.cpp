/*
 * Passes requests from the model thread to the link worker and replies back, through one pending
 * Work record and one reply slot under a single mutex. Requests made before the worker looks are
 * merged into that record, and TakeWork empties it in one go. Link changes and flushes raise the
 * epoch, and PutReply and TakeReply compare a reply's epoch with the current one. A condition
 * variable wakes the worker early from WaitForWork.
 */
#include "app/devices/ble/logic/BleLinkMailbox.h"

#include <cstring>

BleLinkMailbox::BleLinkMailbox(size_t reserve)
{
    m_outbox.reserve(reserve);
    m_inbox.reserve(reserve);
}

void BleLinkMailbox::RequestNewLink()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    NewEpoch();
    // The record holds one link change, so the latest request wins: a drop followed by a new link
    // before TakeWork leaves only New.
    m_work.link = LinkChange::New;
    m_changed.notify_all();
}

void BleLinkMailbox::RequestDropLink()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    NewEpoch();
    m_work.link = LinkChange::Drop;
    m_changed.notify_all();
}

void BleLinkMailbox::RequestFlush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    NewEpoch();
    // A link change still pending is kept, and the worker then gets both in one Work.
    m_work.flush = true;
    m_changed.notify_all();
}

// A send or resend still pending belongs to the exchange that ends, as does a held reply.
void BleLinkMailbox::NewEpoch()
{
    ++m_epoch;
    m_work.epoch = m_epoch;
    m_work.send = false;
    m_work.resend = false;
    m_replyHeld = false;
}

void BleLinkMailbox::PostSend(uint8_t type, std::vector<uint8_t>& bytes, int64_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outbox.swap(bytes);
    m_work.send = true;
    m_work.type = type;
    m_work.length = length;
    m_work.resend = false; // a new message replaces any resend of the last
    m_changed.notify_all();
}

void BleLinkMailbox::PostResend()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.resend = true;
    m_changed.notify_all();
}

int64_t BleLinkMailbox::TakeReply(std::vector<uint8_t>& into, uint8_t& type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_replyHeld)
        return 0;
    m_replyHeld = false;
    if (m_replyEpoch != m_epoch)
        return 0;
    // The caller's old buffer becomes the next inbox. The vector may be larger than the reply, so
    // only the returned length tells how many bytes count.
    into.swap(m_inbox);
    type = m_replyType;
    return m_replyLength;
}

bool BleLinkMailbox::TakeWork(Work& work, std::vector<uint8_t>& sendBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!WorkPending()) {
        work = Work();
        // Even without work the worker gets the current epoch, so a reply it receives while idle
        // is tagged correctly.
        work.epoch = m_epoch;
        return false;
    }
    work = m_work;
    if (m_work.send)
        sendBytes.swap(m_outbox);
    // The epoch outlives the cleared record; a default Work would bring back epoch 0.
    const uint64_t epoch = m_work.epoch;
    m_work = Work();
    m_work.epoch = epoch;
    return true;
}

// Called with m_mutex held; the mutex is not recursive, so this must not lock it.
bool BleLinkMailbox::WorkPending() const
{
    return m_work.link != LinkChange::None || m_work.flush || m_work.send || m_work.resend;
}

bool BleLinkMailbox::ReplyRoom() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // True stays true after the unlock as far as the worker is concerned, since only its own
    // PutReply fills the slot.
    return !m_replyHeld;
}

void BleLinkMailbox::PutReply(uint8_t type, const uint8_t* payload, int64_t length, uint64_t epoch)
{
    // An empty reply is not stored, because TakeReply answers 0 for "none".
    if (!payload || length <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // If the worker took its work in epoch 4 and a flush has since made it 5, the reply tagged 4
    // is dropped here. A reply of the current epoch overwrites one still held, so ReplyRoom is to
    // be asked first.
    if (epoch != m_epoch)
        return;
    // Growing happens here, on the worker, under the lock: the requesting side only swaps.
    if (m_inbox.size() < size_t(length))
        m_inbox.resize(size_t(length));
    std::memcpy(m_inbox.data(), payload, size_t(length));
    m_replyHeld = true;
    m_replyType = type;
    m_replyLength = length;
    m_replyEpoch = epoch;
}

void BleLinkMailbox::WaitForWork(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flags are checked under the lock before sleeping, so a Wake or Quit that came before the
    // wait is not lost. m_wake serves one wait; m_quit stays set and ends every later one at once.
    m_changed.wait_for(lock, wait, [this] { return m_quit || m_wake || WorkPending(); });
    m_wake = false;
}

void BleLinkMailbox::Wake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake = true;
    m_changed.notify_all();
}

void BleLinkMailbox::Quit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
    m_changed.notify_all();
}

bool BleLinkMailbox::QuitRequested() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quit;
}
