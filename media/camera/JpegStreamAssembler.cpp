#include "media/camera/JpegStreamAssembler.h"

#include <algorithm>

namespace {

const QByteArray StartSequence("\r\n\xFF\xD8", 4);
const QByteArray EndMarker("\xFF\xD9", 2);

} // namespace

JpegStreamAssembler::JpegStreamAssembler(int maxFrameBytes)
    : m_maxFrameBytes(maxFrameBytes)
{
}

void JpegStreamAssembler::Feed(const char* data, int count)
{
    if (!data || count < 1)
        return;
    m_pending.append(data, count);
    while (m_assembling ? FindEnd() : FindStart()) { }
}

QByteArray JpegStreamAssembler::TakeFrame()
{
    QByteArray frame;
    frame.swap(m_complete);
    return frame;
}

// Looks for the start of a frame; keeps only a tail that may hold a split start sequence.
bool JpegStreamAssembler::FindStart()
{
    const int start = m_pending.indexOf(StartSequence);
    if (start < 0) {
        m_pending = m_pending.right(StartSequence.size() - 1);
        return false;
    }
    m_pending.remove(0, start + 2);
    m_assembling = true;
    m_searchFrom = 2;
    return true;
}

// Looks for the end of the frame being assembled; drops it when it outgrows the limit.
bool JpegStreamAssembler::FindEnd()
{
    const int end = m_pending.indexOf(EndMarker, m_searchFrom);
    if (end < 0) {
        if (m_pending.size() > m_maxFrameBytes) {
            m_pending.clear();
            m_assembling = false;
        } else {
            m_searchFrom = std::max(2, m_pending.size() - 1);
        }
        return false;
    }
    if (end + 2 <= m_maxFrameBytes)
        m_complete = m_pending.left(end + 2);
    m_pending.remove(0, end + 2);
    m_assembling = false;
    return true;
}
