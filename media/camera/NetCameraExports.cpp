/*
 * C entry points that turn handles into NetCamera calls, with the work run through
 * OlmoExportEdge::Call. NCam_Initialize makes a camera that the caller owns until NCam_Delete, and
 * the NetCamera_Curl functions serve the receive thread in between.
 */
#include "media/camera/NetCameraExports.h"

#include "media/OlmoExportEdge.h"
#include "media/camera/NetCamera.h"

#include <limits>
#include <memory>

namespace {

int Initialize(_OLMO_MEDIA_INFO* info, const char* source, NetCamera** camera, bool streamMode)
{
    if (!camera)
        return -1;
    *camera = nullptr;
    // Owned here until the source opens: a failure destroys the camera, which also joins a started
    // receive thread.
    auto opened = std::make_unique<NetCamera>();
    if (opened->Initialize(info, source, streamMode) < 0)
        return -1;
    *camera = opened.release();
    return 0;
}

std::size_t Receive(const void* data, std::size_t size, std::size_t count, NetCamera* camera)
{
    if (!camera)
        return 0;
    // Dividing tests the product without overflowing, and count is checked first to avoid dividing
    // by zero. An overflow becomes 0 bytes, which ReceiveBytes ignores.
    const bool overflows = count != 0 && size > std::numeric_limits<std::size_t>::max() / count;
    const std::size_t bytes = overflows ? 0 : size * count;
    camera->ReceiveBytes(data, bytes);
    // The full count is answered even when ReceiveBytes had no room and dropped the data.
    return camera->stopRequested() ? 0 : bytes;
}

} // namespace

extern "C" {

int NCam_Initialize(_OLMO_MEDIA_INFO* info, const char* source, NetCamera** camera, bool streamMode)
{
    return OlmoExportEdge::Call(-1, [&] { return Initialize(info, source, camera, streamMode); });
}

int NCam_GetData(char** buffer, int size, NetCamera* camera)
{
    if (!camera)
        return -1;
    return OlmoExportEdge::Call(0, [&] { return camera->GetFrame(buffer, size); });
}

void NCam_Delete(NetCamera* camera)
{
    OlmoExportEdge::Call([&] { delete camera; });
}

std::size_t NetCamera_CurlRecvFunc(
    const void* data, std::size_t size, std::size_t count, NetCamera* camera)
{
    return OlmoExportEdge::Call(std::size_t(0), [&] { return Receive(data, size, count, camera); });
}

void NetCamera_CurlInit(NetCamera* camera)
{
    OlmoExportEdge::Call([&] {
        if (camera)
            camera->SetConnected(false);
    });
}

} // extern "C"
