#pragma once

#include "app/devices/camera/CameraPort.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <vector>

class FrameSlot;
class QImage;
class QQuickView;
class QTimer;
class QVariant;
class QWidget;

namespace QorvPlatform {
class CameraList;
}

// One camera of a camera block: frames of the camera (or of the desktop's virtual camera), shown
// in the QML viewfinder "camviewfinder.qml" and grabbed from it on the model's request, handed to
// the model as output width x output height RGB images (3 bytes per pixel, R, G, B, rows top to
// bottom without padding).
//
// Frames reach the model one call late: GrabFrame copies the frame that the previous request
// brought (if any) into the model's buffer and arms the next grab. The GUI thread grabs, converts
// and resizes into a frame slot; only the model thread writes the model's buffer.
//
// Threads: made, initialised and deleted on the GUI thread, with the viewfinder; GrabFrame on the
// model thread (it never blocks, allocates or makes a system call). The request flag is the
// hand-over: the model thread sets it (release); the GUI thread looks at it with each frame the
// viewfinder draws, grabs, publishes the frame into the slot and only then clears it (release).
// The slot is made before the model thread starts and kept until it has ended. The camera kind
// owns the object; the object owns its view.
class SimCam : public QObject, public CameraPort
{
    Q_OBJECT
public:
    // Frame sides above this are refused by Initialize.
    static constexpr int kMaxSide = 4096;

    // The viewfinder is shown in a 4 x 3 pixel container child of `container` (added to its
    // layout). `cameras` lists the cameras a camera index names; null for the system's list with
    // the configured virtual camera.
    SimCam(QWidget* container, QWidget* parent,
        std::shared_ptr<const QorvPlatform::CameraList> cameras = nullptr);
    ~SimCam() override;

    // 0 when the camera index names a listed camera and the sizes are usable (1 to kMaxSide),
    // -1 otherwise. The floats and the last integer are carried by the block and not used.
    int Initialize(int cameraIndex, int width, int height, int outWidth, int outHeight, float,
        float, float, float, float, float, int);

    // Model thread: 0 while a grab is pending (nothing starts), else arms the next grab and
    // returns the bytes of the frame the previous grab left (copied into `buffer` when it holds
    // all of it), 0 when it left none.
    int GrabFrame(unsigned char* buffer, int length) override;

    int CameraIndex() const { return m_cameraIndex; }
    int FrameBytes() const { return m_outWidth * m_outHeight * 3; }
    // Frames finished so far (any thread).
    uint64_t FramesDelivered() const;

    // GUI thread: a grab's picture (frameReady's work): resized into the slot, then the request
    // is served. A null picture serves it with no frame.
    void FinishGrab(const QImage& grabbed);

public slots:
    // GUI thread: one grab's result.
    void frameReady(const QVariant& frame);

private:
    void ReportLoadErrors();
    void ReportSceneGraphError(const QString& message);
    // GUI thread: starts the grab that the model asked for, if it did.
    void StartGrab();
    bool Deliver(const QImage& grabbed);

    std::shared_ptr<const QorvPlatform::CameraList> m_cameras;
    QPointer<QWidget> m_container;
    QPointer<QQuickView> m_view;
    QObject* m_viewer = nullptr; // the viewfinder's root item, owned by the view
    QTimer* m_retry = nullptr; // child: a grab that could not start is tried again
    std::unique_ptr<FrameSlot> m_frames; // set by Initialize, before the model thread starts
    std::vector<unsigned char> m_capture; // the grabbed image, packed (GUI thread)
    int m_width = 0;
    int m_height = 0;
    int m_outWidth = 0;
    int m_outHeight = 0;
    int m_cameraIndex = -1;
    bool m_grabbing = false; // GUI thread: a grab is running
    bool m_sceneGraphErrorReported = false;
    std::atomic<bool> m_requested { false };
};
