#pragma once
// Internal to the multimedia library: cuts JPEG frames out of a multipart byte stream. A frame
// starts at a JPEG start marker that follows a line end (0D 0A FF D8) and ends at the first end
// marker (FF D9). Markers split between two feeds are found; a frame that grows past the limit
// without an end marker is dropped, so memory stays bounded. Not locked: one owner at a time.

#include <QByteArray>

class JpegStreamAssembler
{
public:
    explicit JpegStreamAssembler(int maxFrameBytes);

    void Feed(const char* data, int count);
    // The latest complete frame since the last take (empty when none), from FF D8 to FF D9.
    QByteArray TakeFrame();
    int pendingBytes() const { return m_pending.size(); }

private:
    bool FindStart();
    bool FindEnd();

    int m_maxFrameBytes;
    QByteArray m_pending;
    bool m_assembling = false;
    int m_searchFrom = 0;
    QByteArray m_complete;
};
