/*
 * Builds cameras from panel blocks and serves frames from them by camera index. InstallFactories
 * registers BuildCamera for the camera block code; a camera that initializes goes through
 * AddCamera into a list sorted by falling index. GrabFrame and Camera search that list from the
 * front, so among equal indexes the one added first is preferred.
 */
#include "app/devices/camera/CameraService.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/camera/SimCam.h"

#include <QMainWindow>
#include <algorithm>

CameraService::CameraService(QWidget* window)
    : m_window(window)
{
}

CameraService::~CameraService() = default;

void CameraService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(
        kCameraBlock, [this](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters) {
            return BuildCamera(block, parameters);
        });
}

QWidget* CameraService::Container() const
{
    // The cast gives null for a null window or one that is not a QMainWindow; m_window is then
    // returned as it is, possibly null.
    auto* mainWindow = qobject_cast<QMainWindow*>(m_window);
    return mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : m_window;
}

bool CameraService::BuildCamera(const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters)
{
    const BlockParameters p(parameters);
    QWidget* container = Container();
    // The camera stays in a local unique_ptr until Initialize has succeeded, so a failed one is
    // destroyed on return and never gets into the list.
    auto camera = std::make_unique<SimCam>(container, container);
    const int index = p.Int(0, 0);
    if (camera->Initialize(index, p.Int(0, 1), p.Int(0, 2), p.Int(0, 3), p.Int(0, 4), p.Float(1, 0),
            p.Float(1, 1), p.Float(1, 2), p.Float(1, 3), p.Float(1, 4), p.Float(1, 5),
            p.Number(1, 6))
        < 0) {
        // The message shows the block's own first parameter value, not the index parsed from the
        // dialog data.
        DataSingleton::PostMessage(
            3, QString("Camera with index %1 cannot be detected").arg(block.blk_para.value(0)));
        return false;
    }
    AddCamera(index, std::move(camera));
    return true;
}

void CameraService::AddCamera(int cameraIndex, std::unique_ptr<CameraPort> camera)
{
    if (!camera)
        return;
    // The strict comparison puts a camera behind those with the same index: adding 2 to the list
    // 4, 2, 1 places it between 2 and 1. With no smaller index it goes to the end.
    const auto before = std::find_if(m_cameras.begin(), m_cameras.end(),
        [cameraIndex](const Listed& listed) { return listed.index < cameraIndex; });
    m_cameras.insert(before, Listed { cameraIndex, std::move(camera) });
}

std::vector<int> CameraService::CameraIndexes() const
{
    std::vector<int> indexes;
    for (const Listed& camera : m_cameras)
        indexes.push_back(camera.index);
    return indexes;
}

SimCam* CameraService::Camera(int cameraIndex) const
{
    for (const Listed& listed : m_cameras)
        if (listed.index == cameraIndex)
            if (auto* camera = dynamic_cast<SimCam*>(listed.port.get()))
                return camera;
    return nullptr;
}

int CameraService::GrabFrame(int camera, unsigned char* buffer, int length)
{
    for (const Listed& listed : m_cameras)
        if (listed.index == camera)
            return listed.port->GrabFrame(buffer, length);
    return 0;
}
