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
// held only to append, to compare with the last text or to swap the list out.
class MessageQueue
{
public:
    static constexpr int kMaxKept = 1000;

    // Appends the message.
    void Push(LogMessage message);
    // Appends the message unless suppressRepeat is set and its text equals the last one pushed
    // this way; false when it was suppressed.
    bool PushUnlessRepeat(LogMessage message, bool suppressRepeat);
    // Takes every queued message, oldest first.
    QVector<LogMessage> TakeAll();
    // Whether a message window drains the queue (the bound on kept messages applies when not).
    void SetDrained(bool drained);
    int Count() const;

private:
    void AppendLocked(LogMessage message);

    mutable std::mutex m_mutex;
    QVector<LogMessage> m_messages;
    QString m_lastText;
    bool m_drained = false;
};
