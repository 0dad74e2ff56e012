#pragma once

#include "dxf/Scene2DTile.h"

#include <cstdint>
#include <vector>

class SceneMapping;
struct SceneItemParams;
struct SceneWorld;

// One displayed tile of a 2-D scene: its upper left corner in world units and in widget pixels.
// Its record is read by the tile's index from the scene's copy of the model data (SceneFrame),
// so no tile points into model memory.
struct SC2DTILE
{
    float x = 0, y = 0;
    int32_t pixelX = 0, pixelY = 0;
};

// The tiles of one scene, built once from the item: rows from the bottom, each row from left to
// right, at most SceneLimits::kMaxTiles of columns x rows (the first ones in that order). Their
// pixel places follow the widget's size (Place). Also builds the grid that the tile-colour pass
// samples, for the same columns and rows. Plain values; the drawing owns one.
class SceneTileGrid
{
public:
    SceneTileGrid(const SceneWorld& world, const SceneItemParams& params);

    // Shown tiles (empty unless the item shows tiles).
    const std::vector<SC2DTILE>& Tiles() const { return m_tiles; }
    int32_t Columns() const { return m_columns; }
    int32_t Rows() const { return m_rows; }
    float TileWidth() const { return m_width; }
    float TileHeight() const { return m_height; }
    int32_t PixelWidth() const { return m_pixelWidth; }
    int32_t PixelHeight() const { return m_pixelHeight; }

    // Tile pixel size and every tile's pixel corner for the mapping's size.
    void Place(const SceneMapping& mapping);

    // The tile-colour grid: one record per tile of columns x rows (capped as the tiles are),
    // nine sample points each, its colour pointer at colours + (r x columns + c); `colours` holds
    // SampleCount() entries.
    std::vector<SC2DTILE_BKCOLOR> ColourSamples(int32_t* colours) const;
    int64_t SampleCount() const { return m_count; }

private:
    std::vector<SC2DTILE> m_tiles;
    float m_x0 = 0, m_y0 = 0;
    int32_t m_columns = 0, m_rows = 0;
    int64_t m_count = 0;
    float m_width = 0, m_height = 0;
    int32_t m_pixelWidth = 1, m_pixelHeight = 1;
};
