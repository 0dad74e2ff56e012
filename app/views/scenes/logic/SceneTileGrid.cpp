/*
 * Lays out tiles over the world rectangle, row by row from the bottom. The constructor fixes tile
 * size and world corners once; Place must run again after each change of the mapping, as it
 * rewrites only the pixel values. ColourSamples walks the same grid independently of whether tiles
 * are shown.
 */
#include "app/views/scenes/logic/SceneTileGrid.h"

#include "app/views/scenes/logic/SceneItemParams.h"
#include "app/views/scenes/logic/SceneMapping.h"
#include "app/views/scenes/logic/SceneWorld.h"

#include <algorithm>

namespace {

// (x, y) is the lower left corner. The points are the four corners, the middles of the bottom,
// right, top and left edges, then the centre.
SC2DTILE_BKCOLOR Samples(float x, float y, float w, float h, int32_t* colour)
{
    const float xs[9] = { x, x + w, x + w, x, x + w / 2, x + w, x + w / 2, x, x + w / 2 };
    const float ys[9] = { y, y, y + h, y + h, y, y + h / 2, y + h, y + h / 2, y + h / 2 };
    SC2DTILE_BKCOLOR tile;
    std::copy(xs, xs + 9, tile.x);
    std::copy(ys, ys + 9, tile.y);
    tile.colour = colour;
    return tile;
}

} // namespace

SceneTileGrid::SceneTileGrid(const SceneWorld& world, const SceneItemParams& params)
    : m_x0(world.xMin)
    , m_y0(world.yMin)
    , m_columns(params.tileColumns)
    , m_rows(params.tileRows)
    , m_count(params.tileCount)
{
    // Without shown tiles the colour grid still needs a tile size: the range over the columns
    // and rows.
    if (m_columns > 0)
        m_width = (world.xMax - world.xMin) / float(m_columns);
    if (m_rows > 0)
        m_height = (world.yMax - world.yMin) / float(m_rows);
    if (!params.tilesShown)
        return;
    m_tiles.reserve(size_t(m_count));
    float y = m_y0;
    for (int32_t r = 0; r < m_rows && int64_t(m_tiles.size()) < m_count; ++r) {
        // Stepping up before the row is stored gives each tile its upper edge: with y from 0 to 6
        // and 3 rows, the bottom row gets y = 2.
        y += m_height;
        float x = m_x0;
        for (int32_t c = 0; c < m_columns && int64_t(m_tiles.size()) < m_count; ++c) {
            m_tiles.push_back({ x, y, 0, 0 });
            x += m_width;
        }
    }
}

void SceneTileGrid::Place(const SceneMapping& mapping)
{
    // At least one pixel each way, so tiles narrower than a pixel do not shrink to nothing.
    m_pixelWidth = std::max(1, TruncatedPixel(double(mapping.XScale() * m_width)));
    m_pixelHeight = std::max(1, TruncatedPixel(double(mapping.YScale() * m_height)));
    for (SC2DTILE& tile : m_tiles) {
        tile.pixelX = TruncatedPixel(mapping.MapX(tile.x));
        tile.pixelY = TruncatedPixel(mapping.MapY(tile.y));
    }
}

std::vector<SC2DTILE_BKCOLOR> SceneTileGrid::ColourSamples(int32_t* colours) const
{
    std::vector<SC2DTILE_BKCOLOR> samples;
    samples.reserve(size_t(m_count));
    float y = m_y0;
    // Rows stop with the capped count, also when there are no columns at all.
    for (int32_t r = 0; r < m_rows && int64_t(r) * m_columns < m_count; ++r) {
        float x = m_x0;
        for (int32_t c = 0; c < m_columns; ++c) {
            const int64_t index = int64_t(r) * m_columns + c;
            // The cap can fall inside a row: with 300 columns and 65536 tiles, row 218 ends after
            // 136 of them.
            if (index >= m_count)
                return samples;
            // The sample keeps a pointer into `colours`, so that buffer must neither move nor be
            // freed while the samples are in use.
            samples.push_back(Samples(x, y, m_width, m_height, colours + index));
            x += m_width;
        }
        // Stepped after the row, unlike in the constructor, because samples start from the lower
        // edge.
        y += m_height;
    }
    return samples;
}
