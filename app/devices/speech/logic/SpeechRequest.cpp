#include "app/devices/speech/logic/SpeechRequest.h"

#include <algorithm>
#include <cstring>

void SpeechRequest::Store(int volume, int rate, int pitch, const char* text)
{
    const size_t found = text ? strnlen(text, size_t(kMaxTextBytes) + 1) : 0;
    const bool cut = found > size_t(kMaxTextBytes);
    const int length = int(std::min(found, size_t(kMaxTextBytes)));
    const Values values { std::clamp(volume, 0, 100), std::clamp(rate, 0, 100),
        std::clamp(pitch, 0, 100) };
    const std::lock_guard<std::mutex> hold(m_lock);
    m_values = values;
    if (length > 0)
        std::memcpy(m_text, text, size_t(length));
    m_length = length;
    m_stop = m_stop || volume < 0;
    m_cut = m_cut || cut;
}

SpeechRequest::Snapshot SpeechRequest::Take()
{
    char text[kMaxTextBytes];
    Snapshot snapshot;
    int length = 0;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        snapshot.values = m_values;
        length = m_length;
        std::memcpy(text, m_text, size_t(length));
        snapshot.stop = m_stop;
        snapshot.cut = m_cut;
        m_stop = false;
        m_cut = false;
    }
    snapshot.text = QString::fromLatin1(text, length);
    return snapshot;
}
