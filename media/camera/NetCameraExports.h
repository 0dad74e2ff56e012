#pragma once

#include "media/camera/OlmoMediaInfo.h"
#include "media/olmo_global.h"

#include <cstddef>

class NetCamera;

// Camera and stream source for model code. A handle is used by one thread at a time (the
// model code's); a stream client calls NetCamera_CurlRecvFunc from its own thread.
extern "C" {

// Opens the source: a file, an image sequence pattern or a stream address when the text is
// longer than 3 characters, otherwise a device index. Stores the camera in *camera and returns
// 0, or stores null and returns -1. Stream mode waits up to 3 seconds for a stream client.
OLMO_EXPORT int NCam_Initialize(
    _OLMO_MEDIA_INFO* info, const char* source, NetCamera** camera, bool streamMode);

// One frame, scaled, oriented and converted to the output format, into *buffer of `size`
// bytes: the bytes written, 0 when no frame was available, -1 when the capture is not open or
// the handle is null.
OLMO_EXPORT int NCam_GetData(char** buffer, int size, NetCamera* camera);

// Closes the source and frees the camera; null is ignored.
OLMO_EXPORT void NCam_Delete(NetCamera* camera);

// The stream client's receive callback: keeps the bytes while the receive buffer has room and
// answers 0 once the camera asks the client to stop, else size x count.
OLMO_EXPORT std::size_t NetCamera_CurlRecvFunc(
    const void* data, std::size_t size, std::size_t count, NetCamera* camera);

// Body of the stream-mode receive thread. This system holds no stream client: it clears the
// connected flag and returns.
OLMO_EXPORT void NetCamera_CurlInit(NetCamera* camera);

} // extern "C"
