#pragma once

#include <cstdint>

// The bounds a 2-D scene keeps to, whatever the panel file or the model hands it: beyond them a
// value is cut to the bound (and said once at level 2) or the element is not drawn.
namespace SceneLimits {

// Tiles of one scene (the tile grid and the tile-colour grid).
constexpr int64_t kMaxTiles = 65536;
// Elements of one colour group of one kind, as the model counts them.
constexpr int32_t kMaxGroupElements = 65536;
// Text record length L and tile text length T, in bytes.
constexpr int32_t kMaxRecordLength = 4096;
// Characters of the texts and tile labels one repaint copies from the model.
constexpr int64_t kMaxFrameTextBytes = 1 << 20;
// Grid divisions along x or y.
constexpr int32_t kMaxGridDivisions = 10000;
// Pixel size of any text the scene draws.
constexpr int32_t kMaxTextPixels = 256;
// Width and height of the drawing widget at the highest zoom: a valid widget size that keeps
// every coordinate within what the raster engine handles exactly.
constexpr int32_t kMaxDrawingSide = (1 << 23) - 1;
// A mapped coordinate or pixel size beyond this (or not finite) is not drawn.
constexpr float kMaxPixelValue = float(1 << 24);

} // namespace SceneLimits
