#pragma once

#include <QImage>
#include <cstdint>

// The pixel-format codes of the images that model code hands to the panel (image windows, image
// files loaded into model buffers): 0 grey, 1 RGB555, 2 RGB888, any other code ARGB32. Lines
// of a model image are padded to a multiple of 4 bytes. Stateless.
namespace ModelImageFormat {

// The Qt format of a pixel-format code.
QImage::Format QtFormat(int code);
// Bytes of one image line of that code, padded to a multiple of 4.
int64_t LineBytes(int width, int code);

} // namespace ModelImageFormat
