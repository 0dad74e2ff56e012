#include "platform/devices/CameraList.h"

#include "platform/Assets.h"

#include <QCameraInfo>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace QorvPlatform {

SystemCameraList::SystemCameraList(QString virtualCameraSetting)
    : m_virtualCameraSetting(std::move(virtualCameraSetting))
{
}

QVector<CameraDevice> SystemCameraList::Cameras() const
{
    QVector<CameraDevice> cameras;
    for (const QCameraInfo& info : QCameraInfo::availableCameras())
        cameras.push_back({ info.deviceName(), info.description(), QString() });
    CameraDevice virtualCamera;
    if (VirtualCamera(m_virtualCameraSetting, &virtualCamera))
        cameras.push_back(virtualCamera);
    return cameras;
}

QString VirtualCameraSetting(const QString& configured)
{
    if (qEnvironmentVariableIsSet(kVirtualCameraEnv))
        return qEnvironmentVariable(kVirtualCameraEnv).trimmed();
    return configured.trimmed();
}

bool VirtualCamera(const QString& setting, CameraDevice* camera)
{
    if (setting.isEmpty() || !camera)
        return false;
    if (setting.compare(QLatin1String(kVirtualCameraPattern), Qt::CaseInsensitive) == 0) {
        *camera = { kVirtualCameraName, "Virtual camera (test pattern)", kVirtualCameraPattern };
        return true;
    }
    const QString resolved = ResolveAssetsPath(setting);
    const QFileInfo clip(QDir(AssetsFolder()).filePath(resolved));
    if (!clip.isFile())
        return false;
    *camera = { kVirtualCameraName, "Virtual camera (" + clip.fileName() + ")",
        clip.absoluteFilePath() };
    return true;
}

QString VirtualCameraMedia(const CameraDevice& camera, int width, int height)
{
    if (camera.virtualMedia != QLatin1String(kVirtualCameraPattern))
        return QUrl::fromLocalFile(camera.virtualMedia).toString();
    // Colour bars that scroll sideways, made live at the frame size a camera would deliver.
    return QString("gst-pipeline: videotestsrc pattern=smpte horizontal-speed=2 is-live=true ! "
                   "video/x-raw,width=%1,height=%2,framerate=30/1 ! qtvideosink")
        .arg(width)
        .arg(height);
}

} // namespace QorvPlatform
