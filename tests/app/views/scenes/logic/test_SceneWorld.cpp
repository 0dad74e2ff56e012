#include "app/core/UiPnlData.h"
#include "app/views/scenes/logic/SceneItemParams.h"
#include "app/views/scenes/logic/SceneLimits.h"
#include "app/views/scenes/logic/SceneMapping.h"
#include "app/views/scenes/logic/SceneTileGrid.h"
#include "app/views/scenes/logic/SceneWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

UI_PNL_ITEM_STRUCT Item(const QVector<float>& rdata, const QVector<int32_t>& idata = {})
{
    UI_PNL_ITEM_STRUCT item;
    item.blk_type = 110;
    item.blk_id = 100;
    item.blk_title = "Track";
    item.rdata = rdata;
    item.idata = idata;
    return item;
}

SceneWorld WorldOf(const QVector<float>& rdata, const QVector<int32_t>& idata = {})
{
    return SceneWorld::Corrected(SceneItemParams::Read(Item(rdata, idata)));
}

// The world rectangle's corrections, one row per case: rdata 0..5 in, the corrected world and
// which end labels stay.
struct CorrectionCase
{
    const char* name;
    QVector<float> rdata; // origin x, y, x min, x max, y min, y max
    float originX, originY, xMin, xMax, yMin, yMax;
    bool labelXMin, labelYMin, labelXMax, labelYMax;
};

class WorldCorrection : public testing::TestWithParam<CorrectionCase>
{
};

TEST_P(WorldCorrection, givesTheWorldAndLabels)
{
    const CorrectionCase& c = GetParam();
    const SceneWorld w = WorldOf(c.rdata);
    EXPECT_FLOAT_EQ(w.originX, c.originX);
    EXPECT_FLOAT_EQ(w.originY, c.originY);
    EXPECT_FLOAT_EQ(w.xMin, c.xMin);
    EXPECT_FLOAT_EQ(w.xMax, c.xMax);
    EXPECT_FLOAT_EQ(w.yMin, c.yMin);
    EXPECT_FLOAT_EQ(w.yMax, c.yMax);
    EXPECT_EQ(w.labelXMin, c.labelXMin);
    EXPECT_EQ(w.labelYMin, c.labelYMin);
    EXPECT_EQ(w.labelXMax, c.labelXMax);
    EXPECT_EQ(w.labelYMax, c.labelYMax);
}

INSTANTIATE_TEST_SUITE_P(Scene, WorldCorrection,
    testing::Values(
        // The origin on the x minimum opens a 2.5 % margin there and drops that label.
        CorrectionCase { "originOnXMinimum", { 0, 0, 0, 10, -5, 5 }, 0, 0, -0.25f, 10, -5, 5, false,
            true, true, true },
        CorrectionCase {
            "originInside", { 5, 0, 0, 10, -5, 5 }, 5, 0, 0, 10, -5, 5, true, true, true, true },
        // On the y minimum 7.5 %; on both maxima 7.5 % of the range already widened.
        CorrectionCase { "originOnYMinimum", { 5, 0, 0, 10, 0, 10 }, 5, 0, 0, 10, -0.75f, 10, true,
            false, true, true },
        CorrectionCase { "originOnBothMaxima", { 10, 4, 0, 10, 0, 4 }, 10, 4, 0, 10.75f, 0, 4.3f,
            true, true, false, false },
        CorrectionCase { "originOutsideBecomesTheMinimum", { 20, 0, 0, 10, -5, 5 }, 0, 0, 0, 10, -5,
            5, true, true, true, true },
        CorrectionCase { "rangeThreeToThreeIsDoubled", { 5, 5, 3, 3, 0, 10 }, 5, 5, 3, 6, 0, 10,
            true, true, true, true },
        // An empty range stays empty (0..0); the mapping then counts it as one unit.
        CorrectionCase { "emptyRangeStaysEmpty", { 0, 0, 0, 0, 0, 0 }, 0, 0, 0, 0, 0, 0, false,
            false, false, false },
        CorrectionCase { "notANumberOriginBecomesTheMinimum",
            { std::numeric_limits<float>::quiet_NaN(), 1, 0, 10, 0, 10 }, 0, 1, 0, 10, 0, 10, true,
            true, true, true }),
    [](const testing::TestParamInfo<CorrectionCase>& info) {
        return std::string(info.param.name);
    });

TEST(SceneWorld, gridStepsDivideTheRanges_belowOneDivisionMeansTwenty)
{
    const SceneWorld w = WorldOf({ 5, 0, 0, 10, -5, 5 }, { 4, 0 });
    EXPECT_FLOAT_EQ(w.gridStepX, 0.5f);
    EXPECT_EQ(w.divisionsX, 20);
    EXPECT_FLOAT_EQ(w.gridStepY, 2.5f);
    EXPECT_EQ(w.divisionsY, 4);
}

TEST(SceneMapping, mapsWorldToPixels_yUpwards_andBack)
{
    SceneMapping m(WorldOf({ 5, 0, 0, 10, -5, 5 }));
    m.Resize(200, 100);
    EXPECT_FLOAT_EQ(m.MapX(5), 100);
    EXPECT_FLOAT_EQ(m.MapY(0), 50);
    EXPECT_FLOAT_EQ(m.MapY(5), 0);
    EXPECT_FLOAT_EQ(m.MapY(-5), 100);
    EXPECT_FLOAT_EQ(m.UnmapX(41), 2.05f);
    EXPECT_FLOAT_EQ(m.UnmapY(10), 4);
    EXPECT_FLOAT_EQ(m.XScale(), 20);
    EXPECT_FLOAT_EQ(m.YScale(), 10);
    EXPECT_FLOAT_EQ(m.DiagonalScale(), float(std::sqrt(50000.0) / std::sqrt(200.0)));
    EXPECT_FLOAT_EQ(m.TextScale(), 0.1f * m.DiagonalScale());
}

// An empty, inverted or unbounded world never gives a non-finite scale or a division by zero.
TEST(SceneMapping, degenerateWorldsCountAsOneUnit)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const QVector<float>& rdata : { QVector<float> { 0, 0, 0, 0, 0, 0 },
             QVector<float> { -2, -2, -1, -5, -1, -5 }, QVector<float> { 0, 0, -inf, inf, 0, 1 },
             QVector<float> { 0, 0, 0, 1e-38f, 0, 1e-38f }, QVector<float> {} }) {
        SceneMapping m(WorldOf(rdata));
        m.Resize(300, 200);
        for (float scale : { m.XScale(), m.YScale(), m.DiagonalScale(), m.TextScale() }) {
            EXPECT_TRUE(std::isfinite(scale)) << rdata.size();
            EXPECT_GT(scale, 0);
        }
        EXPECT_TRUE(std::isfinite(m.MapY(0.5f)));
    }
}

TEST(SceneMapping, truncationStaysInRange)
{
    EXPECT_EQ(TruncatedPixel(12.9), 12);
    EXPECT_EQ(TruncatedPixel(-12.9), -12);
    EXPECT_EQ(TruncatedPixel(1e20), INT32_MAX);
    EXPECT_EQ(TruncatedPixel(-1e20), INT32_MIN);
    EXPECT_EQ(TruncatedPixel(std::nan("")), 0);
    EXPECT_FALSE(DrawablePixel(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(DrawablePixel(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(DrawablePixel(-1e6f));
}

// Tiles run row by row from the bottom, each row from the left; the corner is the upper left.
TEST(SceneTileGrid, tilesFromTheBottomRow_leftToRight)
{
    const UI_PNL_ITEM_STRUCT item = Item({ 5, 15, 0, 10, 0, 30 }, { 0, 0, 0, 1, 2, 3 });
    const SceneItemParams params = SceneItemParams::Read(item);
    const SceneTileGrid grid(SceneWorld::Corrected(params), params);
    ASSERT_EQ(grid.Tiles().size(), 6u);
    EXPECT_FLOAT_EQ(grid.Tiles()[0].x, 0);
    EXPECT_FLOAT_EQ(grid.Tiles()[0].y, 10);
    EXPECT_FLOAT_EQ(grid.Tiles()[1].x, 5);
    EXPECT_FLOAT_EQ(grid.Tiles()[1].y, 10);
    EXPECT_FLOAT_EQ(grid.Tiles()[2].x, 0);
    EXPECT_FLOAT_EQ(grid.Tiles()[2].y, 20);

    SceneTileGrid placed = grid;
    SceneMapping m(SceneWorld::Corrected(params));
    m.Resize(100, 300);
    placed.Place(m);
    EXPECT_EQ(placed.PixelWidth(), 50);
    EXPECT_EQ(placed.PixelHeight(), 100);
    EXPECT_EQ(placed.Tiles()[1].pixelX, 50);
    EXPECT_EQ(placed.Tiles()[1].pixelY, 200);
}

// The colour grid has the same columns and rows, shown tiles or not; its samples lie on the
// corners, the edge midpoints and the centre, its colour pointers at r x columns + c.
TEST(SceneTileGrid, colourSamplesCoverEveryTile_evenWhenTilesAreHidden)
{
    const UI_PNL_ITEM_STRUCT item = Item({ 5, 2, 0, 10, 0, 5 }, { 0, 0, 0, 0, 2, 1 });
    const SceneItemParams params = SceneItemParams::Read(item);
    const SceneTileGrid grid(SceneWorld::Corrected(params), params);
    EXPECT_TRUE(grid.Tiles().empty());
    int32_t colours[2] = {};
    const std::vector<SC2DTILE_BKCOLOR> samples = grid.ColourSamples(colours);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FLOAT_EQ(samples[1].x[8], 7.5f);
    EXPECT_FLOAT_EQ(samples[1].y[8], 2.5f);
    EXPECT_FLOAT_EQ(samples[1].x[0], 5);
    EXPECT_FLOAT_EQ(samples[1].x[2], 10);
    EXPECT_FLOAT_EQ(samples[1].y[2], 5);
    EXPECT_EQ(samples[1].colour, &colours[1]);
}

// What the panel file may get wrong: each row is idata in, then what the scene uses and whether
// a level-2 note says so.
struct ParamCase
{
    const char* name;
    QVector<int32_t> idata;
    int32_t textRecordLength, columns, rows, tileTextLength;
    int64_t tiles;
    int notes;
};

class ItemParams : public testing::TestWithParam<ParamCase>
{
};

TEST_P(ItemParams, areCheckedAndNoted)
{
    const ParamCase& c = GetParam();
    const SceneItemParams p = SceneItemParams::Read(Item({}, c.idata));
    EXPECT_EQ(p.textRecordLength, c.textRecordLength);
    EXPECT_EQ(p.tileColumns, c.columns);
    EXPECT_EQ(p.tileRows, c.rows);
    EXPECT_EQ(p.tileTextLength, c.tileTextLength);
    EXPECT_EQ(p.tileCount, c.tiles);
    EXPECT_EQ(p.notes.size(), c.notes) << qPrintable(p.notes.join("; "));
    for (const QString& note : p.notes)
        EXPECT_TRUE(note.startsWith("2-D scene \"Track\" (block 100): ")) << qPrintable(note);
}

INSTANTIATE_TEST_SUITE_P(Scene, ItemParams,
    testing::Values(ParamCase { "shortListsReadAsDefaults", {}, 0, 0, 0, 0, 0, 0 },
        ParamCase { "plainTiles", { 0, 0, 8, 1, 4, 3, 6, 10 }, 8, 4, 3, 6, 12, 0 },
        ParamCase { "negativeValuesRefused", { 0, 0, -1, 1, -4, -3, -6, -10 }, 0, 0, 0, 0, 0, 5 },
        ParamCase { "lengthsCutToTheirBound", { 0, 0, 100000, 1, 1, 1, 5000, 0 },
            SceneLimits::kMaxRecordLength, 1, 1, SceneLimits::kMaxRecordLength, 1, 2 },
        // Columns x rows in 64 bits; only the first 65536 tiles are kept.
        ParamCase { "tileCountCapped", { 0, 0, 0, 1, 2147483647, 2147483647, 0, 0 }, 0, 2147483647,
            2147483647, 0, SceneLimits::kMaxTiles, 1 },
        ParamCase { "gridDivisionsCut", { 2000000000, 3 }, 0, 0, 0, 0, 0, 1 }),
    [](const testing::TestParamInfo<ParamCase>& info) { return std::string(info.param.name); });

TEST(SceneItemParams, shortRdataGivesUnitScaleAndNoFile)
{
    const SceneItemParams p = SceneItemParams::Read(Item({ 1, 2 }));
    EXPECT_FLOAT_EQ(p.originX, 1);
    EXPECT_FLOAT_EQ(p.xMax, 0);
    EXPECT_FLOAT_EQ(p.drawingScale, 1);
    EXPECT_TRUE(p.dxfFile.isEmpty());
}

TEST(SceneTileGrid, cappedGridStopsAtTheCap)
{
    const UI_PNL_ITEM_STRUCT item = Item({ 0, 0, 0, 10, 0, 10 }, { 0, 0, 0, 1, 100000, 3 });
    const SceneItemParams params = SceneItemParams::Read(item);
    const SceneTileGrid grid(SceneWorld::Corrected(params), params);
    EXPECT_EQ(int64_t(grid.Tiles().size()), SceneLimits::kMaxTiles);
    std::vector<int32_t> colours(size_t(grid.SampleCount()));
    EXPECT_EQ(int64_t(grid.ColourSamples(colours.data()).size()), SceneLimits::kMaxTiles);

    // No columns and two thousand million rows: no tile and no long walk down the rows.
    const UI_PNL_ITEM_STRUCT empty = Item({ 5, 5, 0, 10, 0, 10 }, { 0, 0, 0, 1, 0, 2147483647 });
    const SceneItemParams none = SceneItemParams::Read(empty);
    const SceneTileGrid nothing(SceneWorld::Corrected(none), none);
    EXPECT_TRUE(nothing.Tiles().empty());
    EXPECT_TRUE(nothing.ColourSamples(nullptr).empty());
}

} // namespace
