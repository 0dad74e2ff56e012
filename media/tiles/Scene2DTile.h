#pragma once

#include "media/olmo_global.h"

// Tile colours of a DXF drawing for model code, without the application's 2-D scene. Reads
// "../" + dxfFile (UTF-8, relative to the working folder) placed by scale, rotation angleDeg
// about pivot[0], pivot[1] and offset[0], offset[1]; lays a cols x rows grid from x0 to x1 and
// y0 to y1 over it and writes into colours[row * cols + col] the ARGB fill colour of the
// filled shape covering that tile. Tiles that nothing covers keep their value; a drawing that
// cannot be read, a null argument or a grid below 1 x 1 leaves every value as it was. Each
// call reads the drawing again and has its own reader: calls on several threads are
// independent.
extern "C" OLMO_EXPORT void Scene2DTile_UpdateTileBkColor(const char* dxfFile, float x0, float x1,
    float y0, float y1, float scale, const float* pivot, float angleDeg, const float* offset,
    int cols, int rows, int* colours);
