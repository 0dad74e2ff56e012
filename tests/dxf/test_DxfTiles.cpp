/*
 * Checks how DxfFileRead::UpdateTileBkColor writes the fill colours of drawing shapes into the
 * colour word of each tile that a shape covers. A test first puts shapes into the fixture's
 * reader, directly, through the adapter or from a drawing file, then adds tiles. Colour() passes
 * all tiles to the reader in one call, so shapes and changes to sample points must be in place
 * before it. The result is read back from the tile as 0xAARRGGBB, or as the start value where
 * nothing may be written.
 */
#include "DxfTestSupport.h"
#include "dxf/DxfCreationClass.h"

#include <memory>
#include <vector>

namespace {

// Start value of each tile's colour. Its alpha byte 0x12 matches no fill used here, so finding it
// again proves that nothing was written.
const int32_t kUntouched = 0x12345678;

// A tile over [x, x + w] x [y, y + h] with its corners, edge midpoints and centre.
struct Tile
{
    Tile(float x, float y, float w, float h)
    {
        // Indexes 0-3 are the corners, 4-7 the edge midpoints and 8 the centre; tests rely on this
        // order when they move or check single points.
        const float xs[9] = { x, x + w, x + w, x, x + w / 2, x + w, x + w / 2, x, x + w / 2 };
        const float ys[9] = { y, y, y + h, y + h, y, y + h / 2, y + h, y + h / 2, y + h / 2 };
        for (int i = 0; i < 9; ++i) {
            record.x[i] = xs[i];
            record.y[i] = ys[i];
        }
        // The record points into its own Tile, so a copied or moved Tile would still refer to the
        // old object's colour.
        record.colour = &colour;
    }
    SC2DTILE_BKCOLOR record {};
    int32_t colour = kUntouched;
};

class DxfTiles : public ::testing::Test
{
protected:
    Tile& AddTile(float x, float y, float w, float h)
    {
        // Held by pointer so that growing the vector moves no Tile: returned references and the
        // record's colour address stay valid.
        tiles.push_back(std::make_unique<Tile>(x, y, w, h));
        return *tiles.back();
    }
    void Colour()
    {
        QVector<SC2DTILE_BKCOLOR*> records;
        for (auto& t : tiles) {
            records.append(&t->record);
        }
        reader.UpdateTileBkColor(records);
    }
    DxfPolygon* AddPolygon(const QVector<QPointF>& points, const QColor& fill)
    {
        auto* polygon = new DxfPolygon;
        polygon->points = points;
        polygon->brush = QBrush(fill);
        reader.polygons.append(polygon);
        return polygon;
    }
    DxfCircle* AddCircle(double cx, double cy, double r, const QColor& fill)
    {
        // The adapter builds the record from centre and radius; the brush is set afterwards
        // because a circle added this way starts unfilled.
        adapter.addCircle(DL_CircleData(cx, cy, 0, r));
        reader.circles.last()->brush = QBrush(fill);
        return reader.circles.last();
    }
    static QVector<QPointF> Square(double x0, double y0, double side)
    {
        return { { x0, y0 }, { x0 + side, y0 }, { x0 + side, y0 + side }, { x0, y0 + side } };
    }

    DxfFileRead reader;
    // Declared after reader, whose address it takes, because members are constructed in
    // declaration order.
    DxfCreationClass adapter { &reader, 1, 0, 0, 0, 0, 0 };
    std::vector<std::unique_ptr<Tile>> tiles;
};

TEST_F(DxfTiles, tileInsideSolidHatchPolygon_takesItsColourWithAlpha)
{
    AddPolygon(Square(0, 0, 4), QColor(0, 200, 0, 150));
    Tile& inside = AddTile(1, 1, 1, 1);
    Tile& outside = AddTile(6, 6, 1, 1);
    Colour();
    // Alpha 150 is 0x96 and green 200 is 0xC8. The cast is needed because the top bit makes the
    // signed value negative.
    EXPECT_EQ(uint32_t(inside.colour), 0x9600C800u);
    EXPECT_EQ(outside.colour, kUntouched);
}

TEST_F(DxfTiles, fourSamplePointsInside_recolour_threeDoNot)
{
    AddPolygon(Square(0, 0, 10), QColor(255, 0, 0));
    Tile& three = AddTile(0, 0, 1, 1);
    Tile& four = AddTile(0, 0, 1, 1);
    // Only x moves; y keeps 0, 0, 1, 1 for the first four points. The first two lie on the
    // polygon's edge y = 0, so the counts of 3 and 4 include border points.
    for (int i = 0; i < 9; ++i) { // move all but the first 3 (or 4) sample points outside
        three.record.x[i] = i < 3 ? 5.0f : 50.0f;
        four.record.x[i] = i < 4 ? 5.0f : 50.0f;
    }
    Colour();
    EXPECT_EQ(three.colour, kUntouched);
    EXPECT_EQ(uint32_t(four.colour), 0xFFFF0000u);
}

TEST_F(DxfTiles, laterPolygonWins_andAFilledCircleWinsOverBoth)
{
    AddPolygon(Square(0, 0, 10), QColor(255, 0, 0));
    AddPolygon(Square(0, 0, 10), QColor(0, 0, 255));
    Tile& plain = AddTile(7, 7, 1, 1);
    // Its corners are about 0.57 from the circle's centre (2, 2), so the whole tile lies within
    // radius 1.
    Tile& underCircle = AddTile(1.6f, 1.6f, 0.8f, 0.8f);
    AddCircle(2, 2, 1, QColor(0, 255, 0));
    // a polygon listed after the circle still loses to it: circles are visited later
    AddPolygon(Square(0, 0, 10), QColor(9, 9, 9));
    Colour();
    EXPECT_EQ(uint32_t(plain.colour), 0xFF090909u);
    EXPECT_EQ(uint32_t(underCircle.colour), 0xFF00FF00u);
}

TEST_F(DxfTiles, filledCircle_coversItsWholeDisc)
{
    AddCircle(0, 0, 1, QColor(1, 2, 3, 150));
    EXPECT_EQ(reader.circles[0]->y, 1.0); // the record's rectangle starts at the top edge
    Tile& centre = AddTile(-0.5f, -0.5f, 1, 1);
    // The lowest corners are about 0.95 from the centre, just inside the disc, so a disc placed
    // too high would miss this tile.
    Tile& below = AddTile(-0.3f, -0.9f, 0.6f, 0.4f);
    Tile& beyond = AddTile(1.2f, 1.2f, 1, 1);
    Colour();
    EXPECT_EQ(uint32_t(centre.colour), 0x96010203u);
    EXPECT_EQ(uint32_t(below.colour), 0x96010203u);
    EXPECT_EQ(beyond.colour, kUntouched);
}

TEST_F(DxfTiles, unfilledShapes_neverColour)
{
    // All three shapes surround the tile, so only the missing brush can keep it uncoloured.
    adapter.addCircle(DL_CircleData(0, 0, 0, 5));
    adapter.addEllipse(DL_EllipseData(0, 0, 0, 5, 0, 0, 1, 0, 6.3));
    adapter.addSpline(DL_SplineData(1, 0, 4, 0, 0));
    for (const QPointF& p : Square(-5, -5, 10)) {
        adapter.addControlPoint(DL_ControlPointData(p.x(), p.y(), 0, 1));
    }
    Tile& tile = AddTile(-1, -1, 2, 2);
    Colour();
    EXPECT_EQ(tile.colour, kUntouched);
}

TEST_F(DxfTiles, tiltedEllipse_coversTilesAlongItsMajorAxisOnly)
{
    // major axis end (2, 2) from the centre: 45 degrees, half-length 2.83, half-minor 0.71
    adapter.addEllipse(DL_EllipseData(0, 0, 0, 2, 2, 0, 0.25, 0, 6.28));
    reader.ellipses.last()->brush = QBrush(QColor(0, 0, 200));
    Tile& alongAxis = AddTile(1.3f, 1.3f, 0.4f, 0.4f);
    // Its nearest corner, (1.8, 0.2), is about 1.13 off the major axis, beyond the half-minor
    // 0.71. An ellipse left untilted would cover this tile.
    Tile& alongX = AddTile(1.8f, -0.2f, 0.4f, 0.4f);
    Colour();
    EXPECT_EQ(uint32_t(alongAxis.colour), 0xFF0000C8u);
    EXPECT_EQ(alongX.colour, kUntouched);
}

TEST_F(DxfTiles, filledSpline_usesFitPointsWhenItHasThem)
{
    // Announces four control points and four fit points, matching the calls that follow.
    adapter.addSpline(DL_SplineData(1, 0, 4, 4, 0));
    for (const QPointF& p : Square(20, 20, 2)) { // control points far away
        adapter.addControlPoint(DL_ControlPointData(p.x(), p.y(), 0, 1));
    }
    for (const QPointF& p : Square(0, 0, 4)) {
        adapter.addFitPoint(DL_FitPointData(p.x(), p.y(), 0));
    }
    reader.splines.last()->brush = QBrush(QColor(5, 6, 7));
    Tile& onFit = AddTile(1, 1, 1, 1);
    Tile& onControl = AddTile(20.5f, 20.5f, 1, 1);
    Colour();
    EXPECT_EQ(uint32_t(onFit.colour), 0xFF050607u);
    EXPECT_EQ(onControl.colour, kUntouched);
}

TEST_F(DxfTiles, tileWithoutColourAddress_isSkipped)
{
    AddPolygon(Square(0, 0, 4), QColor(0, 200, 0));
    Tile& tile = AddTile(1, 1, 1, 1);
    // The tile lies inside the polygon, so only the null address keeps it from being coloured.
    tile.record.colour = nullptr;
    Colour();
    EXPECT_EQ(tile.colour, kUntouched);
}

// A hatched left half of a 10 x 5 grid of two tiles colours the first tile only.
TEST_F(DxfTiles, hatchedLeftHalfOfDrawing_coloursFirstOfTwoTiles)
{
    ImportPlain(reader, FixturePath("tiles_left_half.dxf"));
    ASSERT_TRUE(reader.imported);
    Tile& left = AddTile(0, 0, 5, 5);
    Tile& right = AddTile(5, 0, 5, 5);
    EXPECT_FLOAT_EQ(right.record.x[8], 7.5f);
    EXPECT_FLOAT_EQ(right.record.y[8], 2.5f);
    Colour();
    EXPECT_EQ(uint32_t(left.colour), 0x9600C800u);
    // Three of its points (0, 3 and 7) lie on the shared edge x = 5, one fewer than the four that
    // recolour a tile.
    EXPECT_EQ(right.colour, kUntouched);
}

} // namespace
