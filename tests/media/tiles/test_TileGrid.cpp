/*
 * Checks how TileGrid::Build cuts a rectangle into tiles, each with nine sample points and a
 * pointer to its entry in the caller's colour array. Coordinates are compared exactly, so the
 * order of the float operations matters as well as the result.
 */
#include "media/tiles/TileGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(TileGrid, twoTilesSplitTheGridWithNineSamplePointsEach)
{
    int32_t colours[2] = {};
    const QVector<SC2DTILE_BKCOLOR> tiles = TileGrid::Build(0, 10, 0, 5, 2, 1, colours);
    ASSERT_EQ(tiles.size(), 2);
    // Points 0 to 3 are the corners, 4 to 7 the midpoints of the edges between them, and 8 the
    // centre, here (7.5, 2.5).
    const float x[9] = { 5, 10, 10, 5, 7.5f, 10, 7.5f, 5, 7.5f };
    const float y[9] = { 0, 0, 5, 5, 0, 2.5f, 5, 2.5f, 2.5f };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(tiles[1].x[i], x[i]) << "point " << i;
        EXPECT_EQ(tiles[1].y[i], y[i]) << "point " << i;
    }
    EXPECT_EQ(tiles[0].x[0], 0.0f);
    EXPECT_EQ(tiles[0].x[1], 5.0f);
    EXPECT_EQ(tiles[0].colour, &colours[0]);
    EXPECT_EQ(tiles[1].colour, &colours[1]);
}

TEST(TileGrid, tilesRunRowByRowAndPointAtTheirOwnEntry)
{
    int32_t colours[12] = {};
    const QVector<SC2DTILE_BKCOLOR> tiles = TileGrid::Build(0, 4, 0, 3, 4, 3, colours);
    ASSERT_EQ(tiles.size(), 12);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const SC2DTILE_BKCOLOR& tile = tiles[row * 4 + col];
            // The last tile, row 2 and column 3, points at entry 2 * 4 + 3 = 11 and has its centre
            // at (3.5, 2.5).
            EXPECT_EQ(tile.colour, &colours[row * 4 + col]);
            EXPECT_EQ(tile.x[8], col + 0.5f);
            EXPECT_EQ(tile.y[8], row + 0.5f);
        }
    }
}

TEST(TileGrid, edgesAdvanceBySinglePrecisionAddition)
{
    // 0.1 is not exact in binary: ten additions differ from 9 x 0.1 computed at once.
    int32_t colours[10] = {};
    const QVector<SC2DTILE_BKCOLOR> tiles = TileGrid::Build(0, 1, 0, 1, 10, 1, colours);
    const float dx = 1.0f / 10;
    float x = 0;
    // x has to be a running float sum; col * dx could differ in the last bit and fail the exact
    // comparisons.
    for (int col = 0; col < 10; ++col, x += dx) {
        EXPECT_EQ(tiles[col].x[0], x) << "col " << col;
        EXPECT_EQ(tiles[col].x[1], x + dx) << "col " << col;
        EXPECT_EQ(tiles[col].x[4], (x + (x + dx)) * 0.5f) << "col " << col;
    }
}

TEST(TileGrid, lastEdgeBelowFirstRunsTheTilesDownward)
{
    int32_t colours[2] = {};
    // The row step is (1 - 5) / 2 = -2, giving edges at 5, 3 and 1.
    const QVector<SC2DTILE_BKCOLOR> tiles = TileGrid::Build(0, 1, 5, 1, 1, 2, colours);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0].y[0], 5.0f);
    EXPECT_EQ(tiles[0].y[2], 3.0f);
    EXPECT_EQ(tiles[1].y[0], 3.0f);
    EXPECT_EQ(tiles[1].y[2], 1.0f);
}

TEST(TileGrid, gridBelowOneTileBuildsNothing)
{
    int32_t colour = 0;
    EXPECT_TRUE(TileGrid::Build(0, 1, 0, 1, 0, 3, &colour).isEmpty());
    EXPECT_TRUE(TileGrid::Build(0, 1, 0, 1, 3, -1, &colour).isEmpty());
}

} // namespace
