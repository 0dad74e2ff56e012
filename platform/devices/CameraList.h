#pragma once

#include <QString>
#include <QVector>

// The cameras that a camera block names by index: the device's own cameras (Qt Multimedia's
// list), then, when a setting names one, a virtual camera that plays a moving test pattern or a
// looped clip through the same viewfinder, for a desktop without a camera. The setting is
// "virtual_camera" in "QORV.cfg", or QORV_VIRTUAL_CAMERA in the environment, which wins: the word
// "pattern", or the path of a clip (relative paths from the assets folder).
//
// Threads: GUI thread (the device list comes from Qt Multimedia). Stateless apart from the
// setting each list keeps.
namespace QorvPlatform {

inline constexpr const char* kVirtualCameraEnv = "QORV_VIRTUAL_CAMERA";
inline constexpr const char* kVirtualCameraPattern = "pattern";
inline constexpr const char* kVirtualCameraName = "qorv-virtual-camera";

struct CameraDevice
{
    QString deviceName; // the viewfinder camera's device id; kVirtualCameraName for the virtual one
    QString description;
    QString virtualMedia; // empty for a device camera; "pattern" or the clip's absolute path

    bool IsVirtual() const { return !virtualMedia.isEmpty(); }
};

class CameraList
{
public:
    virtual ~CameraList() = default;
    // Index order: the index a camera block names.
    virtual QVector<CameraDevice> Cameras() const = 0;
};

// The device's cameras, followed by the virtual camera of the setting when it names one.
class SystemCameraList : public CameraList
{
public:
    // `virtualCameraSetting` as VirtualCameraSetting gives it; empty for none.
    explicit SystemCameraList(QString virtualCameraSetting);
    QVector<CameraDevice> Cameras() const override;

private:
    QString m_virtualCameraSetting;
};

// Test double: the cameras it is given.
class FixedCameraList : public CameraList
{
public:
    explicit FixedCameraList(QVector<CameraDevice> cameras)
        : m_cameras(std::move(cameras))
    {
    }
    QVector<CameraDevice> Cameras() const override { return m_cameras; }

private:
    QVector<CameraDevice> m_cameras;
};

// The virtual-camera setting: the environment's when it is set, else the configured one; trimmed.
QString VirtualCameraSetting(const QString& configured);

// The virtual camera of a setting: "pattern" (any case), or a clip file that exists. False for an
// empty setting or a clip that is not there.
bool VirtualCamera(const QString& setting, CameraDevice* camera);

// What the viewfinder plays for a virtual camera asked for width x height frames: the pattern
// made at that size, or the clip's file URL (the viewfinder scales it).
QString VirtualCameraMedia(const CameraDevice& camera, int width, int height);

} // namespace QorvPlatform
