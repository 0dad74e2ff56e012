#pragma once

#include <QAbstractVideoSurface>
#include <atomic>
#include <cstdint>

class QWidget;
class SimAVFileRead;

// The media-file player's video output: it takes every frame the player presents and, when the
// model has armed a request, has its reader convert that one frame.
//
// Threads: made and deleted with its reader on the GUI thread; present() runs on the thread the
// player delivers on (the GUI thread); GrabFrame() arms from the model thread (an atomic, set
// after the reader stored its request).
class AvFileCaptureSurface : public QAbstractVideoSurface
{
public:
    AvFileCaptureSurface(SimAVFileRead* reader, QWidget* parent);

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType handleType) const override;
    bool present(const QVideoFrame& frame) override;

    // Any thread: the next presented frame is to be converted.
    void GrabFrame() { m_armed.store(true, std::memory_order_release); }
    bool Armed() const { return m_armed.load(std::memory_order_acquire); }
    // Frames presented so far, armed or not (GUI thread).
    uint64_t FramesPresented() const { return m_presented; }

private:
    SimAVFileRead* m_reader;
    std::atomic<bool> m_armed { false };
    bool m_formatReported = false;
    uint64_t m_presented = 0;
};
