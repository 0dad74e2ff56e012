#pragma once
// Internal to the multimedia library: cuts JPEG frames out of a multipart byte stream. A frame
// starts at a JPEG start marker that follows a line end (0D 0A FF D8) and ends at the first end
// marker (FF D9). Markers split between two feeds are found; a frame that grows past the limit
// without an end marker is dropped, so memory stays bounded. Not locked: one owner at a time.

#include <QByteArray>
#include <opencv2/core/types.hpp>

class JpegStreamAssembler
{
public:
    explicit JpegStreamAssembler(int maxFrameBytes);

    void Feed(const char* data, int count);
    // The latest complete frame since the last take (empty when none), from FF D8 to FF D9.
    QByteArray TakeFrame();
    int pendingBytes() const { return m_pending.size(); }

    // Width and height from the frame's start-of-frame header, or an empty size when the
    // header is missing or cut. Lets the camera refuse a frame before the decoder allocates
    // for whatever size a stream claims.
    static cv::Size FrameSize(const QByteArray& jpeg);

private:
    bool FindStart();
    bool FindEnd();

    int m_maxFrameBytes;
    QByteArray m_pending;
    bool m_assembling = false;
    int m_searchFrom = 0;
    QByteArray m_complete;
};
