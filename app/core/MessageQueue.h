#pragma once

#include "app/core/LogMessage.h"

#include <QString>
#include <QVector>
#include <mutex>

// The process-wide queue of messages on their way to the message window, owned by
// DataSingleton. Any thread pushes; the message window that is attached drains it on the GUI
// thread. Without an attached window only the newest kMaxKept messages are kept, so a panel
// that never shows its messages does not grow without bound.
//
// Threads: every member function may be called from any thread; m_mutex guards all fields and is
// held only to append, to compare with the last text or to swap lists. A drain swaps in a spare
// list that already has room, and the drainer hands its emptied list back as the next spare, so
// producers do not regrow the list under the lock after every drain.
class MessageQueue
{
public:
    static constexpr int kMaxKept = 1000;
    // Room the queued and the spare list keep from the start.
    static constexpr int kReserved = 256;

    MessageQueue();

    // Appends the message.
    void Push(LogMessage message);
    // Appends the message unless suppressRepeat is set and its text equals the last one pushed
    // this way; false when it was suppressed.
    bool PushUnlessRepeat(LogMessage message, bool suppressRepeat);
    // Takes every queued message, oldest first.
    QVector<LogMessage> TakeAll();
    // A list taken by TakeAll, once read: emptied here (outside the lock) and kept, with its room,
    // as the list the next drain swaps in.
    void GiveBack(QVector<LogMessage>&& spent);
    // Whether a message window drains the queue (the bound on kept messages applies when not).
    void SetDrained(bool drained);
    int Count() const;

private:
    void AppendLocked(LogMessage message);

    mutable std::mutex m_mutex;
    QVector<LogMessage> m_messages;
    QVector<LogMessage> m_spare; // empty, with room; swapped in by TakeAll
    QString m_lastText;
    bool m_drained = false;
};
