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

cv::Size JpegStreamAssembler::FrameSize(const QByteArray& jpeg)
{
    const auto byte = [&](int at) { return int(static_cast<unsigned char>(jpeg[at])); };
    int at = 2; // past FF D8
    while (at + 4 <= jpeg.size()) {
        if (byte(at) != 0xFF)
            return {};
        const int marker = byte(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const int length = byte(at + 2) << 8 | byte(at + 3);
        // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4
            && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || at + 9 > jpeg.size())
                return {};
            return { byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6) };
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return {};
        at += 2 + length;
    }
    return {};
}
