/*
 * Takes pictures of a QML viewfinder for the model and hands them over through a frame slot.
 * Initialize picks the camera and makes the slot; GrabFrame then collects the last picture and
 * sets m_requested, and StartGrab, called by the view's frames or by the retry timer, asks the QML
 * item for a grab. The item answers through frameReady, which leads to FinishGrab and Deliver,
 * where the picture is resized and published. m_requested tells the two threads whose turn it is
 * with the slot, while m_grabbing keeps the GUI thread from starting a second grab for the same
 * request.
 */
#include "app/devices/camera/SimCam.h"

#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"
#include "app/core/handover/FrameSlot.h"
#include "media/image/ImageOperations.h"
#include "platform/devices/CameraList.h"

#include <QImage>
#include <QLayout>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <cstring>

namespace {

constexpr int kRetryMs = 100;
constexpr int kCubic = 2;

std::shared_ptr<const QorvPlatform::CameraList> SystemCameras()
{
    // Without a settings object the virtual camera setting is taken as empty.
    const QString configured
        = QORVSettings::Inst() ? QORVSettings::Inst()->m_virtualCamera : QString();
    // Not make_shared: its type tag would be one more symbol the library exports.
    return std::shared_ptr<const QorvPlatform::CameraList>(
        new QorvPlatform::SystemCameraList(QorvPlatform::VirtualCameraSetting(configured)));
}

// Both ends count: 1 and 4096 pass, 0 and 4097 do not. With both sides at the limit an RGB frame
// takes 4096 * 4096 * 3 = 50331648 bytes, so FrameBytes stays within int.
bool UsableSide(int side)
{
    return side >= 1 && side <= SimCam::kMaxSide;
}

} // namespace

SimCam::SimCam(
    QWidget* container, QWidget* parent, std::shared_ptr<const QorvPlatform::CameraList> cameras)
    : m_cameras(cameras ? std::move(cameras) : SystemCameras())
{
    Q_UNUSED(parent); // the camera kind owns the camera
    m_retry = new QTimer(this);
    // Single shot, since StartGrab starts it again itself for as long as the request cannot be
    // met.
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &SimCam::StartGrab);

    m_view = new QQuickView();
    // The model's request is taken up with the viewfinder's next frame (each camera frame draws
    // one), so the model thread only sets a flag.
    connect(m_view, &QQuickWindow::afterAnimating, this, &SimCam::StartGrab);
    // Without OpenGL the view cannot draw: said once, and the camera then delivers nothing.
    connect(m_view, &QQuickWindow::sceneGraphError, this,
        [this](QQuickWindow::SceneGraphError, const QString& message) {
            ReportSceneGraphError(message);
        });
    m_view->setSource(QUrl("qrc:///camviewfinder.qml"));
    ReportLoadErrors();
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_container = QWidget::createWindowContainer(m_view, container);
    m_container->setFixedSize(4, 3);
    if (container && container->layout())
        container->layout()->addWidget(m_container);
    // Stays null when the QML gives no root item. Initialize still returns 0 for a listed camera
    // of usable size then, but StartGrab does nothing and no frame is delivered.
    m_viewer = m_view->rootObject();
    if (m_viewer)
        connect(m_viewer, SIGNAL(camFrameReady(QVariant)), this, SLOT(frameReady(QVariant)));
}

SimCam::~SimCam()
{
    // The container owns the view; a container already gone took the view with it.
    delete m_container.data();
}

void SimCam::ReportLoadErrors()
{
    for (const QQmlError& error : m_view->errors())
        DataSingleton::PostMessage(0, error.toString());
}

void SimCam::ReportSceneGraphError(const QString& message)
{
    if (m_sceneGraphErrorReported)
        return;
    m_sceneGraphErrorReported = true;
    DataSingleton::PostMessage(2,
        QString("Camera with index %1: the viewfinder cannot draw: %2")
            .arg(m_cameraIndex)
            .arg(message));
}

int SimCam::Initialize(int cameraIndex, int width, int height, int outWidth, int outHeight, float,
    float, float, float, float, float, int)
{
    m_cameraIndex = cameraIndex;
    m_width = width;
    m_height = height;
    m_outWidth = outWidth;
    m_outHeight = outHeight;
    // Dropped before the checks, so a refused camera leaves no slot and GrabFrame returns 0 at
    // once.
    m_frames.reset();
    m_requested.store(false, std::memory_order_release);
    const QVector<QorvPlatform::CameraDevice> cameras = m_cameras->Cameras();
    if (cameraIndex < 0 || cameraIndex >= cameras.size())
        return -1;
    if (!UsableSide(width) || !UsableSide(height) || !UsableSide(outWidth)
        || !UsableSide(outHeight)) {
        DataSingleton::PostMessage(3,
            QString("Camera with index %1: frame sizes %2 x %3 and %4 x %5 are not usable")
                .arg(cameraIndex)
                .arg(width)
                .arg(height)
                .arg(outWidth)
                .arg(outHeight));
        return -1;
    }
    m_frames = std::make_unique<FrameSlot>(size_t(FrameBytes()));
    m_capture.assign(size_t(width) * size_t(height) * 3, 0);
    if (!m_viewer)
        return 0;
    const QorvPlatform::CameraDevice& camera = cameras[cameraIndex];
    if (camera.IsVirtual())
        QMetaObject::invokeMethod(m_viewer, "initialize_virtual",
            Q_ARG(QVariant, QorvPlatform::VirtualCameraMedia(camera, width, height)),
            Q_ARG(QVariant, width), Q_ARG(QVariant, height));
    else
        QMetaObject::invokeMethod(m_viewer, "initialize", Q_ARG(QVariant, camera.deviceName),
            Q_ARG(QVariant, width), Q_ARG(QVariant, height));
    return 0;
}

// The first call finds no frame, returns 0 and arms a grab. Calls made before FinishGrab return 0
// as well; the first call after it brings the picture and arms the next grab.
int SimCam::GrabFrame(unsigned char* buffer, int length)
{
    // While the request is set the slot is the GUI thread's to fill, so it is not read here.
    if (!m_frames || m_requested.load(std::memory_order_acquire))
        return 0;
    size_t delivered = 0;
    if (m_frames->HasNewFrame())
        delivered = m_frames->CopyLatest(buffer, length > 0 ? size_t(length) : 0);
    // Set only after the copy, because from here on Deliver may write into the slot again.
    m_requested.store(true, std::memory_order_release);
    return int(delivered);
}

uint64_t SimCam::FramesDelivered() const
{
    return m_frames ? m_frames->PublishedCount() : 0;
}

void SimCam::StartGrab()
{
    // The request stays set until the grab has finished, so m_grabbing must be tested too, or each
    // frame drawn meanwhile would start another grab.
    if (m_grabbing || !m_viewer || !m_requested.load(std::memory_order_acquire))
        return;
    if (!m_view || !m_view->isExposed()) {
        m_retry->start(); // not on screen (yet): the request stays armed
        return;
    }
    QVariant started;
    QMetaObject::invokeMethod(m_viewer, "grab_frame", Q_RETURN_ARG(QVariant, started));
    if (started.toBool())
        m_grabbing = true;
    else
        m_retry->start(); // no picture yet: tried again
}

void SimCam::frameReady(const QVariant& frame)
{
    auto* result = qobject_cast<QQuickItemGrabResult*>(frame.value<QObject*>());
    // Cleared for a failed result too, otherwise no later request could start a grab.
    m_grabbing = false;
    // The deletion waits for the event loop, so the image can still be read below.
    if (result)
        result->deleteLater();
    FinishGrab(result ? result->image() : QImage());
}

void SimCam::FinishGrab(const QImage& grabbed)
{
    Deliver(grabbed);
    // Cleared whether or not Deliver had a picture, as a request left set would make each later
    // GrabFrame return 0.
    m_requested.store(false, std::memory_order_release);
}

bool SimCam::Deliver(const QImage& grabbed)
{
    if (!m_frames || grabbed.isNull())
        return false;
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    // A row 5 pixels wide packs to 15 bytes, while QImage spaces such rows 16 bytes apart.
    const size_t line = size_t(width) * 3;
    m_capture.resize(line * size_t(height));
    // The image's lines are padded to 4 bytes: packed here, at the size the grab really has.
    for (int y = 0; y < height; ++y)
        std::memcpy(m_capture.data() + line * size_t(y), image.constScanLine(y), line);
    SimOLMO_ResizeImage(m_capture.data(), width, height, m_frames->WriteBuffer(), m_outWidth,
        m_outHeight, 3, kCubic);
    return m_frames->Publish(size_t(FrameBytes()));
}
