#include "app/core/MessageQueue.h"

MessageQueue::MessageQueue()
{
    m_messages.reserve(kReserved);
    m_spare.reserve(kReserved);
}

void MessageQueue::Push(LogMessage message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    AppendLocked(std::move(message));
}

bool MessageQueue::PushUnlessRepeat(LogMessage message, bool suppressRepeat)
{
    // The copy for the repeat check is made before the lock and the text it replaces is let go
    // after it; under the lock the two only trade places.
    QString text = message.text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (suppressRepeat && message.text == m_lastText)
            return false;
        m_lastText.swap(text);
        AppendLocked(std::move(message));
    }
    return true;
}

QVector<LogMessage> MessageQueue::TakeAll()
{
    QVector<LogMessage> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    taken.swap(m_messages);
    m_messages.swap(m_spare);
    return taken;
}

void MessageQueue::GiveBack(QVector<LogMessage>&& spent)
{
    spent.clear(); // keeps the room (Qt 5.7 and later); the texts are freed outside the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    if (spent.capacity() > m_spare.capacity())
        m_spare.swap(spent);
}

void MessageQueue::SetDrained(bool drained)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drained = drained;
}

int MessageQueue::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.size();
}

void MessageQueue::AppendLocked(LogMessage message)
{
    if (!m_drained && m_messages.size() >= kMaxKept)
        m_messages.removeFirst();
    m_messages.append(std::move(message));
}
