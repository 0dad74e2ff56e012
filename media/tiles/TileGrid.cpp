/*
 * Turns a grid into tile records: Build steps one corner along each row and then to the next row,
 * and Tile derives nine sample points from that corner.
 */
#include "media/tiles/TileGrid.h"

namespace TileGrid {

namespace {

SC2DTILE_BKCOLOR Tile(float x, float y, float dx, float dy, int32_t* colour)
{
    const float right = x + dx, top = y + dy;
    const float midX = (x + right) * 0.5f, midY = (y + top) * 0.5f;
    return { { x, right, right, x, midX, right, midX, x, midX },
        { y, y, top, top, y, midY, top, midY, midY }, colour };
}

} // namespace

QVector<SC2DTILE_BKCOLOR> Build(
    float x0, float x1, float y0, float y1, int cols, int rows, int32_t* colours)
{
    QVector<SC2DTILE_BKCOLOR> tiles;
    if (cols < 1 || rows < 1)
        return tiles;
    tiles.reserve(cols * rows);
    // The check above keeps both divisors positive. With x0 = 0, x1 = 10 and cols = 4, dx is 2.5
    // and tiles start at 0, 2.5, 5 and 7.5.
    const float dx = (x1 - x0) / float(cols);
    const float dy = (y1 - y0) / float(rows);
    float y = y0;
    for (int row = 0; row < rows; ++row, y += dy) {
        float x = x0;
        for (int col = 0; col < cols; ++col, x += dx)
            tiles.append(Tile(x, y, dx, dy, colours + row * cols + col));
    }
    return tiles;
}

} // namespace TileGrid
