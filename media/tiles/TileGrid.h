#pragma once
// Internal to the multimedia library: the tile records of a cols x rows grid laid over a
// drawing, for the tile-colour entry.

#include "dxf/Scene2DTile.h"

#include <QVector>

namespace TileGrid {

// One record per tile, row by row; tile row * cols + col writes through colours + row * cols
// + col. Edges advance by adding dx = (x1 - x0) / cols after each tile and dy = (y1 - y0) /
// rows after each row, in single precision, so the points are those of the 2-D scene's tiles.
// Sample points: corners (x, y), (x + dx, y), (x + dx, y + dy), (x, y + dy), then the
// midpoints of the bottom, right, top and left edges, then the centre.
QVector<SC2DTILE_BKCOLOR> Build(
    float x0, float x1, float y0, float y1, int cols, int rows, int32_t* colours);

} // namespace TileGrid
