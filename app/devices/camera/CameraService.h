#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/camera/CameraPort.h"

#include <memory>
#include <vector>

class QWidget;
class SimCam;
struct PARA_DLG_DATA;
struct UI_PNL_OTH_BLK_STRUCT;

// The camera kind: the cameras of the panel's camera blocks (code 10061, each a SimCam), kept
// from the largest camera index down (equal indexes in block order), and the camera callback's
// lookup. A camera whose index names no camera of this machine is reported ("Camera with index
// %1 cannot be detected") and dropped.
//
// Threads: the list is filled on the GUI thread while the panel is built, before the model thread
// starts, and does not change while it runs; GrabFrame runs on the model thread. Owns the
// cameras; `window` (the main window, whose central widget holds the viewfinders) is borrowed.
class CameraService : public DeviceKind
{
public:
    explicit CameraService(QWidget* window = nullptr);
    ~CameraService() override;

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: the camera of one block; false (reported) when it cannot be had.
    bool BuildCamera(const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters);
    // Panel building: keeps a camera, before the first one with a smaller index.
    void AddCamera(int cameraIndex, std::unique_ptr<CameraPort> camera);
    // The camera indexes in list order.
    std::vector<int> CameraIndexes() const;
    // The first listed camera of this index that is a SimCam, or null.
    SimCam* Camera(int cameraIndex) const;

    // Model thread: the first camera whose index equals `camera`; 0 when none does.
    int GrabFrame(int camera, unsigned char* buffer, int length);

private:
    // Where the viewfinders go: the main window's central widget (the window itself when it has
    // none).
    QWidget* Container() const;

    struct Listed
    {
        int index;
        std::unique_ptr<CameraPort> port;
    };
    QWidget* m_window = nullptr;
    std::vector<Listed> m_cameras;
};
