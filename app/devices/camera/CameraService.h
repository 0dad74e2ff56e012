#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/camera/CameraPort.h"

#include <memory>
#include <vector>

// The camera kind: the cameras of the panel's camera blocks (code 10061), kept from the largest
// camera index down (equal indexes in block order), and the camera callback's lookup. This build
// has no camera class: a camera block is reported once as not available and the callback
// answers 0.
//
// Threads: the list is filled on the GUI thread while the panel is built, before the model thread
// starts, and does not change while it runs; GrabFrame runs on the model thread. Owns the
// cameras.
class CameraService : public DeviceKind
{
public:
    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: keeps a camera, before the first one with a smaller index.
    void AddCamera(int cameraIndex, std::unique_ptr<CameraPort> camera);
    // The camera indexes in list order.
    std::vector<int> CameraIndexes() const;

    // Model thread: the first camera whose index equals `camera`; 0 when none does.
    int GrabFrame(int camera, unsigned char* buffer, int length);

private:
    struct Camera
    {
        int index;
        std::unique_ptr<CameraPort> port;
    };
    std::vector<Camera> m_cameras;
};
