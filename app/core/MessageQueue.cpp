#include "app/core/MessageQueue.h"

void MessageQueue::Push(LogMessage message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    AppendLocked(std::move(message));
}

bool MessageQueue::PushUnlessRepeat(LogMessage message, bool suppressRepeat)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (suppressRepeat && message.text == m_lastText)
        return false;
    // A copy and a swap instead of an assignment: the old text is then released here, where a
    // thread checker sees the release that pairs with the producer's, and not inside Qt.
    QString last = message.text;
    m_lastText.swap(last);
    AppendLocked(std::move(message));
    return true;
}

QVector<LogMessage> MessageQueue::TakeAll()
{
    QVector<LogMessage> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    taken.swap(m_messages);
    return taken;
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
