#include "app/devices/camera/CameraService.h"

#include "app/devices/OtherBlockTable.h"

#include <algorithm>

void CameraService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kCameraBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kCameraBlock);
        return false;
    });
}

void CameraService::AddCamera(int cameraIndex, std::unique_ptr<CameraPort> camera)
{
    if (!camera)
        return;
    const auto before = std::find_if(m_cameras.begin(), m_cameras.end(),
        [cameraIndex](const Camera& listed) { return listed.index < cameraIndex; });
    m_cameras.insert(before, Camera { cameraIndex, std::move(camera) });
}

std::vector<int> CameraService::CameraIndexes() const
{
    std::vector<int> indexes;
    for (const Camera& camera : m_cameras)
        indexes.push_back(camera.index);
    return indexes;
}

int CameraService::GrabFrame(int camera, unsigned char* buffer, int length)
{
    for (const Camera& listed : m_cameras)
        if (listed.index == camera)
            return listed.port->GrabFrame(buffer, length);
    return 0;
}
