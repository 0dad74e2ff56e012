/*
 * Receives the player's frames and passes one on to the reader for each request. A frame that
 * nobody asked for is accepted and dropped, so playback goes on at its own pace.
 */
#include "app/devices/mediafile/AvFileCaptureSurface.h"

#include "app/core/DataSingleton.h"
#include "app/devices/mediafile/SimAVFileRead.h"

#include <QWidget>

AvFileCaptureSurface::AvFileCaptureSurface(SimAVFileRead* reader, QWidget* parent)
    : QAbstractVideoSurface(parent)
    , m_reader(reader)
{
}

QList<QVideoFrame::PixelFormat> AvFileCaptureSurface::supportedPixelFormats(
    QAbstractVideoBuffer::HandleType) const
{
    return { QVideoFrame::Format_YUV444, QVideoFrame::Format_YUV420P, QVideoFrame::Format_YV12,
        QVideoFrame::Format_UYVY, QVideoFrame::Format_YUYV, QVideoFrame::Format_RGB555,
        QVideoFrame::Format_RGB565, QVideoFrame::Format_RGB24, QVideoFrame::Format_RGB32,
        QVideoFrame::Format_ARGB32 };
}

bool AvFileCaptureSurface::present(const QVideoFrame& frame)
{
    ++m_presented;
    if (!Armed() || !m_reader->WantsVideo())
        return true;
    if (!frame.isValid())
        return false; // the request stays armed for the next frame
    // Mapping changes the frame object, so it is done on a copy, which shares the same video
    // buffer.
    QVideoFrame mapped(frame);
    if (!mapped.map(QAbstractVideoBuffer::ReadOnly))
        return false;
    if (!m_formatReported) {
        m_formatReported = true;
        DataSingleton::PostMessage(
            1, "Media file video format id: " + QString::number(int(frame.pixelFormat())));
    }
    // Disarmed before the delivery: DeliverFrame ends the reader's request, after which the model
    // thread may arm again at once, and a later clear would wipe out that new request.
    m_armed.store(false, std::memory_order_release);
    m_reader->DeliverFrame(mapped);
    mapped.unmap();
    return true;
}
