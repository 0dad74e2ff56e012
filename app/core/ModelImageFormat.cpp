/*
 * Maps a pixel-format code to its Qt format and line size; both treat an unlisted code as 4 bytes
 * per pixel.
 */
#include "app/core/ModelImageFormat.h"

namespace ModelImageFormat {

QImage::Format QtFormat(int code)
{
    switch (code) {
    case 0:
        return QImage::Format_Grayscale8;
    case 1:
        return QImage::Format_RGB555;
    case 2:
        return QImage::Format_RGB888;
    default:
        return QImage::Format_ARGB32;
    }
}

int64_t LineBytes(int width, int code)
{
    const int bytesPerPixel = code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 3 : 4;
    // Width 5 with code 2 needs 15 bytes and gives 18 / 4 * 4 = 16.
    return (int64_t(width) * bytesPerPixel + 3) / 4 * 4;
}

} // namespace ModelImageFormat
