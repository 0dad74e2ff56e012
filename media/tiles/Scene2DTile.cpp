/*
 * Serves one tile-colour request in a single pass: it checks the arguments, imports the drawing,
 * builds tile records that point into the caller's colour array and hands them to the reader to
 * fill.
 */
#include "media/tiles/Scene2DTile.h"

#include "dxf/DxfFileRead.h"
#include "media/OlmoExportEdge.h"
#include "media/tiles/TileGrid.h"

#include <climits>

namespace {

void UpdateTileColours(const char* dxfFile, float x0, float x1, float y0, float y1, float scale,
    const float* pivot, float angleDeg, const float* offset, int cols, int rows, int* colours)
{
    // A null name would be the path "../", which reads nothing.
    if (!dxfFile || !pivot || !offset || !colours || cols < 1 || rows < 1
        || (long long)cols * rows > INT_MAX)
        return;
    DxfFileRead reader;
    reader.Import(QStringLiteral("../") + QString::fromUtf8(dxfFile), scale, pivot[0], pivot[1],
        angleDeg, offset[0], offset[1]);
    if (!reader.imported)
        return;
    // The guard above keeps cols * rows within int, which the reserve and index arithmetic in
    // Build rely on.
    QVector<SC2DTILE_BKCOLOR> tiles = TileGrid::Build(x0, x1, y0, y1, cols, rows, colours);
    // These pointers refer to elements of tiles, so tiles must neither grow nor go away before the
    // update returns.
    QVector<SC2DTILE_BKCOLOR*> pointers;
    pointers.reserve(tiles.size());
    for (SC2DTILE_BKCOLOR& tile : tiles)
        pointers.append(&tile);
    reader.UpdateTileBkColor(pointers);
}

} // namespace

extern "C" void Scene2DTile_UpdateTileBkColor(const char* dxfFile, float x0, float x1, float y0,
    float y1, float scale, const float* pivot, float angleDeg, const float* offset, int cols,
    int rows, int* colours)
{
    OlmoExportEdge::Call([&] {
        UpdateTileColours(
            dxfFile, x0, x1, y0, y1, scale, pivot, angleDeg, offset, cols, rows, colours);
    });
}
